"""Sessions over the engine: each holds one workbench in a private folder of this process."""

import atexit
import os
import shutil
import tempfile

from . import _veltan

_folder = None
_owner = None


def program_folder():
    """The private folder this process's engine uses as its program folder (settings, method
    files); a forked worker makes its own."""
    global _folder, _owner
    if _folder is None or _owner != os.getpid() or not os.path.isdir(_folder):
        _folder = tempfile.mkdtemp(prefix="veltan-")
        _owner = os.getpid()
        atexit.register(_remove, _folder, _owner)
    return _folder


def _remove(folder, owner):
    if os.getpid() == owner:
        shutil.rmtree(folder, True)


def new_session():
    return _veltan.Session(program_folder())
