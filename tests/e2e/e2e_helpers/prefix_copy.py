"""Copies of a Wine prefix that cost what changed, and the list of what changed."""

import os
import shutil
import stat
from pathlib import Path


def _remove(path):
    path = Path(path)
    if path.is_dir() and not path.is_symlink():
        shutil.rmtree(path)
    elif path.exists() or path.is_symlink():
        path.unlink()


def _same_file(a, b) -> bool:
    """Both regular files of the same size and time: a copy that no run has touched."""
    try:
        first, second = os.lstat(a), os.lstat(b)
    except FileNotFoundError:
        return False
    regular = stat.S_ISREG
    return (regular(first.st_mode) and regular(second.st_mode) and first.st_size == second.st_size
            and first.st_mtime_ns == second.st_mtime_ns)


def copy_tree_changes(source: Path, target: Path):
    """Makes target an exact copy of source, copying only the entries that differ: a prefix
    copy after a test costs what the test's runs changed, not the prefix's 700 MB."""
    target.mkdir(exist_ok=True)
    wanted = {entry.name: entry for entry in os.scandir(source)}
    for entry in os.scandir(target):
        if entry.name not in wanted:
            _remove(entry.path)
    for name, entry in wanted.items():
        there = target / name
        if entry.is_symlink():
            link = os.readlink(entry.path)
            if not (there.is_symlink() and os.readlink(there) == link):
                _remove(there)
                os.symlink(link, there)
        elif entry.is_dir(follow_symlinks=False):
            if there.is_symlink() or (there.exists() and not there.is_dir()):
                _remove(there)
            copy_tree_changes(Path(entry.path), there)
        elif not _same_file(entry.path, there):
            _remove(there)
            shutil.copy2(entry.path, there, follow_symlinks=False)


def changed_files(source: Path, target: Path) -> list[str]:
    """Relative paths (with /) of the regular files in target that source lacks or holds
    otherwise."""
    changed = []
    for folder, _, names in os.walk(target):
        for name in names:
            path = Path(folder) / name
            relative = path.relative_to(target)
            if not path.is_symlink() and not _same_file(source / relative, path):
                changed.append(relative.as_posix())
    return sorted(changed)
