"""Where the programs and tools are, and the limits of a run; set by the environment
(see conftest.py)."""

import os
import shutil
import struct
from pathlib import Path

REPO = Path(__file__).resolve().parents[3]
BUILD = Path(os.environ.get("SETUP_E2E_BUILD", REPO / "build" / "win64")).resolve()
TOOLS_BUILD = Path(os.environ.get("SETUP_E2E_TOOLS_BUILD", REPO / "build" / "win64")).resolve()
WINE = os.environ.get("SETUP_WINE", "/usr/lib/wine/wine64")
ARTIFACTS = Path(os.environ.get("SETUP_E2E_ARTIFACTS", REPO / "artifacts" / "e2e")).resolve()

SETUP_EXE = BUILD / "src" / "app" / "setup.exe"
BUILT_LIBRARY = BUILD / "archiver" / "command" / "7-zip32.dll"
RESOURCE_WRITER = TOOLS_BUILD / "tools" / "resource_writer" / "resource_writer.exe"
SHELL_LINK_WRITER = BUILD / "tools" / "shell_link_writer" / "shell_link_writer.exe"
FILE_HOLDER = BUILD / "tools" / "file_holder" / "file_holder.exe"
MAKE_PACKAGE = REPO / "tools" / "package_maker" / "make_package.sh"
SAMPLE_ICON = REPO / "samples" / "config" / "setup.ico"


def _is_i386_program(path: Path) -> bool:
    try:
        data = path.read_bytes()
        (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
        (machine,) = struct.unpack_from("<H", data, pe_offset + 4)
    except (OSError, struct.error):
        return False
    return data[pe_offset:pe_offset + 4] == b"PE\0\0" and machine == 0x14C


# A 32-bit setup.exe on 64-bit Windows sees HKLM\SOFTWARE through the 32-bit view.
SETUP_IS_32BIT = _is_i386_program(SETUP_EXE)
HKLM_SOFTWARE = "HKEY_LOCAL_MACHINE\\SOFTWARE" + ("\\Wow6432Node" if SETUP_IS_32BIT else "")
HKLM_SOFTWARE_OTHER_VIEW = "HKEY_LOCAL_MACHINE\\SOFTWARE" + ("" if SETUP_IS_32BIT else "\\Wow6432Node")
# Prefixes are booted by the 64-bit loader: a 64-bit prefix runs 32-bit programs too.
BOOT_WINE = "/usr/lib/wine/wine64" if os.path.exists("/usr/lib/wine/wine64") else WINE
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver"

CONFIG_RESOURCE_TYPE = "岚舟安装包配置"
CONFIG_RESOURCE_ID = 100
WINE_DLL_OVERRIDES = "mscoree,mshtml=;winemenubuilder.exe=d"

# The waits and limits below stretch by SETUP_E2E_TIME_SCALE on a slow machine (the 32-bit
# tier's emulated VM, running several sessions at once). They are upper bounds, so a case
# that passes takes no longer for it.
TIME_SCALE = float(os.environ.get("SETUP_E2E_TIME_SCALE", "1"))
SHOW_WAIT_S = 20.0 * TIME_SCALE   # start-up of a shown window, Wine's first window of the prefix included
END_WAIT_S = 10.0 * TIME_SCALE    # from closing the window to the end of the process
RUN_LIMIT_S = 60.0 * TIME_SCALE   # hard limit of one run
PAINT_WAIT_S = 1.0   # start-up ends right after the window is shown; let it paint
TOOL_TIMEOUT_S = 60.0 * TIME_SCALE

# GDI+ under Wine sees only fontconfig fonts: the Windows font names are mapped to the CJK font.
FONT_REPLACEMENTS = (REPO / "tools" / "wine_fonts.reg").read_text()
