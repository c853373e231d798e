"""The package maker's output, read back independently of setup.exe: the mode word between
its markers, the payload archive between its markers at the very end, and the configuration
resource, a 7z archive once its 8 signature bytes are put back."""

import subprocess

import pytest

from conftest import gbk

MODE_START = gbk("VUQ-mark=配置包A") + b"\x01"
MODE_END = gbk("VUQ-mark=配置包B") + b"\x01"
PAYLOAD_START = b"VUQ-mark=7zipdataA\x01"
PAYLOAD_END = b"VUQ-mark=7zipdataB\x01"
SEVEN_ZIP_SIGNATURE = b"7z\xbc\xaf\x27\x1c\x00\x03"
CONFIG_RESOURCE = "岚舟安装包配置/100"


def between(data: bytes, start: bytes, end: bytes) -> bytes | None:
    """The bytes between the last start marker and the end marker after it."""
    at = data.rfind(start)
    if at < 0:
        return None
    stop = data.find(end, at + len(start))
    return None if stop < 0 else data[at + len(start):stop]


def archive_names(archive, *switches) -> list[str] | None:
    """Names 7zz lists in the archive; None when 7zz cannot read it."""
    done = subprocess.run(["7zz", "l", "-slt", *switches, str(archive)], capture_output=True,
                          stdin=subprocess.DEVNULL, timeout=60)
    if done.returncode != 0:
        return None
    return [line[7:] for line in done.stdout.decode("utf-8", "replace").splitlines()
            if line.startswith("Path = ")][1:]  # the first is the archive itself


def test_mode_word_and_payload(make_package, sample_folders, tmp_path):
    config, payload = sample_folders
    data = make_package("installer", config=config, payload=payload).exe.read_bytes()

    assert between(data, MODE_START, MODE_END) == b"vuq-1", "mode word between its markers"
    assert data.endswith(PAYLOAD_END), "the payload end marker does not end the file"
    archive = tmp_path / "payload-back.7z"
    archive.write_bytes(between(data, PAYLOAD_START, PAYLOAD_END) or b"")
    assert archive_names(archive) == ["hello.txt"], "payload archive read back"


def test_extra_switches_reach_the_payload(make_package, sample_folders, tmp_path):
    """With -mhe even the names need the password."""
    _, payload = sample_folders
    data = make_package("encrypted", payload=payload, switches=("-psecret", "-mhe=on")).exe.read_bytes()
    archive = tmp_path / "encrypted-back.7z"
    archive.write_bytes(between(data, PAYLOAD_START, PAYLOAD_END) or b"")
    assert archive_names(archive, "-pwrong") is None, "encrypted payload opens with a wrong password"
    assert archive_names(archive, "-psecret") == ["hello.txt"], "encrypted payload with its password"


def test_configuration_resource(make_package, sample_folders, tmp_path):
    config, payload = sample_folders
    package = make_package("installer", config=config, payload=payload)
    out = tmp_path / "resource-back"
    subprocess.run(["7zz", "e", "-tPE", "-bso0", "-bse0", "-y", f"-o{out}", str(package.exe),
                    f".rsrc/*/{CONFIG_RESOURCE}", f".rsrc/{CONFIG_RESOURCE}"],
                   capture_output=True, stdin=subprocess.DEVNULL, timeout=60)
    resource = out / "100"
    assert resource.is_file(), "no configuration resource in the package"
    assert resource.stat().st_size == package.config_resource_size()
    archive = tmp_path / "config-back.7z"
    archive.write_bytes(SEVEN_ZIP_SIGNATURE + resource.read_bytes())
    assert sorted(archive_names(archive) or []) == ["data.ini", "setup.ico"], \
        "configuration resource read back as 7z"


@pytest.mark.parametrize("mode", ["vuq-2", "VUQ-1", ""])
def test_mode_word_as_given(mode, make_package, sample_folders):
    _, payload = sample_folders
    data = make_package("mode", payload=payload, mode=mode).exe.read_bytes()
    assert between(data, MODE_START, MODE_END) == mode.encode()


def test_no_tail_leaves_the_stub_and_resource_only(make_package, sample_folders):
    config, _ = sample_folders
    data = make_package("no_tail", config=config, tail=False).exe.read_bytes()
    assert MODE_START not in data and PAYLOAD_START not in data
