"""The install road: a background install (-hp) leaves the product's files, the uninstall
record and uninst.exe in the prefix and ends with code 0; a failed extraction does not pass
for a success."""

import pytest

from conftest import SAMPLE_PRODUCT, gbk, read_uninst_ini

INSTALL_DIR = "C:\\Program Files\\" + SAMPLE_PRODUCT
FILE_LIST_SECTION = gbk("卸载路径")


def named_section(data: bytes, name: bytes) -> bytes | None:
    """The bytes between the name followed by 01 and the next name followed by "end"."""
    start = data.find(name + b"\x01")
    if start < 0:
        return None
    start += len(name) + 1
    end = data.find(name + b"end", start)
    return None if end < 0 else data[start:end]


def file_list_problems(record: bytes, expected_files: list[str]) -> list[str]:
    content = named_section(record, FILE_LIST_SECTION)
    if content is None:
        return ["uninst.ini holds no 卸载路径 section"]
    expected = b"\r\n".join(gbk(path) for path in expected_files)
    if content != expected:
        return [f"卸载路径 holds {content!r}, expected {expected!r}"]
    return []


@pytest.fixture
def nested_payload(sample_folders):
    """The sample package with a sub-folder and a Chinese file name in its payload."""
    config, payload = sample_folders
    (payload / "文档").mkdir()
    (payload / "文档" / "说明.txt").write_bytes("说明文字\r\n".encode("gbk"))
    return config, payload


@pytest.mark.display
def test_background_install_leaves_files_record_and_uninstaller(nested_payload, make_package, run_setup,
                                                                 wine_prefix):
    config, payload = nested_payload
    package = make_package(config=config, payload=payload)
    result = run_setup(package, "-hp")
    problems = []
    if result.shown:
        problems.append("a window was shown")
    if result.exit_code != 0:
        problems.append(f"exit code {result.exit_code}, expected 0")

    install_dir = wine_prefix.unix_path(INSTALL_DIR)
    for relative in ("hello.txt", "文档/说明.txt"):
        installed = install_dir / relative
        if not installed.is_file():
            problems.append(f"{relative} not installed")
        elif installed.read_bytes() != (payload / relative).read_bytes():
            problems.append(f"{relative} differs from the payload")
    uninstaller = install_dir / "uninst.exe"
    if not uninstaller.is_file():
        problems.append("no uninst.exe")
    record_path = install_dir / "uninst.ini"
    if not record_path.is_file():
        problems.append("no uninst.ini")
    else:
        record = record_path.read_bytes()
        problems += file_list_problems(record, [
            INSTALL_DIR + "\\hello.txt", INSTALL_DIR + "\\文档\\说明.txt",
            INSTALL_DIR + "\\uninst.ini", INSTALL_DIR + "\\uninst.exe"])
        name = read_uninst_ini(record_path).get("墨砾软件卸载配置", {}).get("软件名称")
        if name != SAMPLE_PRODUCT:
            problems.append(f"uninst.ini names the product {name!r}, expected {SAMPLE_PRODUCT!r}")
    assert not problems, "; ".join(problems)
