"""Wine's file trace of a run, for what exists only while the program runs."""

import re
from pathlib import Path, PureWindowsPath


def decode_debugstr(text: str) -> str:
    """Undoes Wine's debugstr_w quoting: \\\\, \\", \\n, \\r, \\t and \\XXXX (hex code unit)."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c != "\\" or i + 1 >= len(text):
            out.append(c)
            i += 1
            continue
        nxt = text[i + 1]
        simple = {"\\": "\\", '"': '"', "n": "\n", "r": "\r", "t": "\t"}
        if nxt in simple:
            out.append(simple[nxt])
            i += 2
        elif re.match(r"[0-9a-fA-F]{4}", text[i + 1:i + 5]):
            out.append(chr(int(text[i + 1:i + 5], 16)))
            i += 5
        else:
            out.append(nxt)
            i += 2
    return "".join(out)


def debugstr_a(text: str) -> str:
    """A Unix path as Wine's debugstr_a prints it (bytes above 0x7e as \\xNN)."""
    out = []
    for b in text.encode():
        if b == 0x5C:
            out.append("\\\\")
        elif 0x20 <= b < 0x7F:
            out.append(chr(b))
        else:
            out.append(f"\\x{b:02x}")
    return "".join(out)


_WIDE = r'L"((?:[^"\\]|\\.)*)"'


def _folded(path: str) -> str:
    path = path[4:] if path.startswith("\\\\?\\") else path
    return path.rstrip("\\").lower()


class WineTrace:
    """The file trace (WINEDEBUG=+pid,+file) of the program's own process: the first
    process whose trace names the program's folder (Wine's helper processes trace too)."""

    def __init__(self, text: str, program_folder: Path):
        self.text = text
        marker = debugstr_a(str(program_folder))
        pid = None
        for line in text.splitlines():
            if marker in line:
                pid = line.split(":", 1)[0]
                break
        self.lines = [l for l in text.splitlines() if pid and l.startswith(pid + ":")]

    def _calls(self, name: str):
        tag = f"trace:file:{name} "
        for line in self.lines:
            at = line.find(tag)
            if at >= 0:
                yield line[at + len(tag):]

    def temp_folder(self) -> str | None:
        """The temp folder as the program's GetTempPathW gave it, e.g. C:\\users\\me\\Temp\\."""
        for rest in self._calls("GetTempPathW"):
            match = re.search(_WIDE, rest)
            if match:
                return decode_debugstr(match.group(1))
        return None

    def directories_made_in(self, folder: str) -> list[str]:
        """Directories the program asked to create directly inside folder."""
        made = []
        parent = _folded(folder)
        for rest in self._calls("CreateDirectoryW"):
            match = re.match(_WIDE, rest)
            if not match:
                continue
            path = decode_debugstr(match.group(1)).rstrip("\\")
            if str(PureWindowsPath(path).parent).lower().rstrip("\\") == parent and path not in made:
                made.append(path)
        return made

    def bytes_written_by_creator(self, path: str) -> int:
        """Bytes written to path through the handle that created it (CREATE_NEW or CREATE_ALWAYS)."""
        target = _folded(path)
        handle, opening, pending, total = None, False, None, 0
        for line in self.lines:
            if "trace:file:CreateFileW " in line and " returning " not in line:
                match = re.search(r"CreateFileW " + _WIDE + r"(.*)", line)
                if match and _folded(decode_debugstr(match.group(1))) == target \
                        and "GENERIC_WRITE" in match.group(2) and re.search(r" creation [12] ", match.group(2)):
                    opening = True
                continue
            if "trace:file:CreateFileW returning " in line:
                returned = line.rsplit(" ", 1)[1].strip()
                if opening:
                    opening = False
                    handle = None if set(returned.lower()) == {"f"} else int(returned, 16)
                elif handle is not None and int(returned, 16) == handle:
                    handle = None  # the handle value was closed and given out again
                continue
            if handle is None:
                continue
            match = re.search(r"trace:file:WriteFile ([0-9A-Fa-f]+) ", line)
            if match:
                pending = int(match.group(1), 16) == handle
                continue
            match = re.search(r"trace:file:NtWriteFile = SUCCESS \((\d+)\)", line)
            if match and pending:
                total += int(match.group(1))
                pending = False
        return total

    def file_made(self, path: str) -> bool:
        """Did path come into being: created (any disposition but open-existing), or
        renamed into place (a writer that extracts to a temporary name first)?"""
        target = _folded(path)
        for rest in self._calls("NtCreateFile"):
            match = re.search(r"name=" + _WIDE, rest)
            if match and " disp=1 " not in rest:
                name = decode_debugstr(match.group(1))
                if name.startswith("\\??\\") and _folded(name[4:]) == target:
                    return True
        for rest in self._calls("MoveFileWithProgressW"):
            names = re.findall(_WIDE, rest)
            if len(names) >= 2 and _folded(decode_debugstr(names[1])) == target:
                return True
        return False


# Wine's message-box trace: run with MESSAGE_BOX_TRACE in the environment, and the text of
# every box the program opens stands in its standard error stream.
MESSAGE_BOX_TRACE = {"WINEDEBUG": "-all,+msgbox"}


def message_box_texts(stderr: str) -> list[str]:
    """The texts of the message boxes in a run's standard error, in order (MESSAGE_BOX_TRACE)."""
    return [decode_debugstr(match.group(1)) for match in re.finditer(r"trace:msgbox:MSGBOX_OnInit " + _WIDE, stderr)]
