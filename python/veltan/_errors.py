"""The package's exceptions: every engine error is a :class:`Error` carrying the system's message."""


class Error(Exception):
    """An error the engine reported, with its message in the chosen language."""


class ParameterError(Error, ValueError):
    """A parameter that does not exist, or a value its block refuses (the message names the block)."""


class FileError(Error, OSError):
    """A scheme file that cannot be read or written, or is damaged."""


class StudyError(Error):
    """A study that cannot start: a grid too large, an unreachable scheduler, a worker without veltan."""
