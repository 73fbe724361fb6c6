"""What the package's tests share: the command-line program to check numbers against, the
bundled schemes, and headless matplotlib."""

import os
import pathlib
import subprocess

import matplotlib
import pytest

matplotlib.use("Agg")

ROOT = pathlib.Path(__file__).resolve().parents[2]
DATA = pathlib.Path(os.environ.get("VELTAN_DATA", ROOT / "data"))
CLI = os.environ.get("VELTAN_CLI", str(ROOT / "build" / "veltan-cli"))


def example(name):
    return str(DATA / "examples" / name)


@pytest.fixture
def cli(tmp_path):
    """Runs veltan-cli; returns (status, stdout lines)."""

    def run(*args):
        done = subprocess.run([CLI, "--quiet", *map(str, args)], cwd=tmp_path, capture_output=True,
                              text=True, timeout=600)
        return done.returncode, done.stdout.splitlines()

    return run


def lines(output, prefix):
    return [line[len(prefix):].strip() for line in output if line.startswith(prefix)]


@pytest.fixture(autouse=True)
def english():
    import veltan

    veltan.language = "en"
    yield
    veltan.language = "en"
