"""Schemes from Python: blocks and parameters as veltan-cli lists them, the validated setter,
saving, languages, and input that must be refused rather than crash."""

import shutil

import pytest

import veltan
from conftest import example

SCHEMES = ["closed-loop.shm", "optimize-loop.shm", "relay-loop.shm", "saturation-loop.shm"]


def info(cli, path, language="en"):
    status, out = cli("--language", language, "info", path)
    assert status == 0
    blocks = []
    for line in out:
        if line.startswith("  "):
            name, value = line.strip().split(" = ")
            blocks[-1]["parameters"].append((name, float(value)))
        else:
            number, code, column, row, *name = line.split(" ")
            blocks.append({"number": int(number), "code": int(code), "cell": (int(column), int(row)),
                           "name": " ".join(name), "parameters": []})
    return blocks


@pytest.mark.parametrize("name", SCHEMES)
def test_blocks_and_parameters_are_those_info_lists(cli, name):
    scheme = veltan.open(example(name))
    expected = info(cli, example(name))
    assert len(scheme) == len(expected)
    for block, want in zip(scheme.blocks, expected):
        assert (block.number, block.code, block.cell, block.name) == (
            want["number"], want["code"], want["cell"], want["name"])
        # The parameter table lists what the dialog holds; by name they agree.
        table = dict(want["parameters"])
        for key, value in block.parameters.items():
            if key in table:
                assert value == table[key], (block.number, key)


def test_block_names_follow_the_language(cli):
    path = example("closed-loop.shm")
    for language in ("ru", "ro", "en"):
        veltan.language = language
        assert [b.name for b in veltan.open(path).blocks] == [b["name"] for b in info(cli, path, language)]
    with pytest.raises(ValueError):
        veltan.language = "de"


def test_a_parameter_set_by_name_is_saved(tmp_path, cli):
    path = example("optimize-loop.shm")
    scheme = veltan.open(path)
    scheme[3]["k"] = 2.5
    assert scheme[3]["k"] == 2.5
    out = tmp_path / "changed.shm"
    scheme.save(out)
    assert veltan.open(out)[3]["k"] == 2.5
    assert dict(info(cli, out)[2]["parameters"])["k"] == 2.5


def test_an_unchanged_scheme_saves_byte_for_byte(tmp_path):
    for name in SCHEMES:
        out = tmp_path / name
        veltan.open(example(name)).save(out)
        assert out.read_bytes() == open(example(name), "rb").read()


@pytest.mark.parametrize("name,value", [("no-such-name", 1.0), ("k", float("nan")),
                                        ("k", float("inf")), ("k", "abc")])
def test_a_refused_parameter_raises_value_error_naming_the_block(name, value):
    scheme = veltan.open(example("optimize-loop.shm"))
    before = scheme[3]["k"]
    with pytest.raises(veltan.ParameterError) as caught:
        scheme[3][name] = value
    assert isinstance(caught.value, ValueError) and isinstance(caught.value, veltan.Error)
    assert "3" in str(caught.value)
    assert scheme[3]["k"] == before
    with pytest.raises(KeyError):
        scheme[99]
    with pytest.raises(KeyError):
        scheme[3]["no-such-name"]


def test_damaged_and_missing_files_are_refused_as_the_command_line_refuses_them(tmp_path, cli):
    good = open(example("closed-loop.shm"), "rb").read()
    cases = {"missing.shm": None, "empty.shm": b"", "half.shm": good[: len(good) // 2],
             "noise.shm": bytes(range(256)) * 8, "folder": "dir"}
    for name, content in cases.items():
        path = tmp_path / name
        if content == "dir":
            path.mkdir()
        elif content is not None:
            path.write_bytes(content)
        status, _ = cli("info", path)
        if status == 0:
            assert len(veltan.open(path)) == len(info(cli, path))
        else:
            with pytest.raises(veltan.FileError):
                veltan.open(path)


def test_saving_where_nothing_can_be_written_keeps_the_scheme(tmp_path):
    scheme = veltan.open(example("closed-loop.shm"))
    with pytest.raises(veltan.Error):
        scheme.save(tmp_path / "no-folder" / "x.shm")
    copy = tmp_path / "copy.shm"
    shutil.copy(example("closed-loop.shm"), copy)
    scheme.save(copy)
    assert copy.read_bytes() == open(example("closed-loop.shm"), "rb").read()
