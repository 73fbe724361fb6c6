"""Sessions over the engine: each holds one workbench in a private folder of this process."""

import atexit
import os
import shutil
import tempfile

from . import _veltan

_folder = None


def program_folder():
    """The private folder the engine uses as its program folder (settings, method files)."""
    global _folder
    if _folder is None or not os.path.isdir(_folder):
        _folder = tempfile.mkdtemp(prefix="veltan-")
        atexit.register(shutil.rmtree, _folder, True)
    return _folder


def new_session():
    return _veltan.Session(program_folder())
