// A layer linked whole into a shared library that may leave no symbol undefined: a call from
// the layer into a layer above it fails here.
