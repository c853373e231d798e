#!/bin/sh
# Writes a delay-load import library for i686 from an export list:
#   make_i686_delay_library.sh AS AR NAMES DLL_NAME OUTPUT
# NAMES holds one stdcall-decorated name a line (MessageBeep@4, wsprintfW).
#
# Not dlltool --output-delaylib: its i686 members carry .idata sections, and ld for i386
# drops the code of such a member unless the thunk symbol itself is referenced. Calls
# through dllimport declarations reference only __imp_X, so the lazy-binding code was
# dropped and every delay slot started as 0: the first call jumped to address 0. Our
# members hold no .idata section; the slots live in .data$ and the names in .rdata$,
# under per-entry section names that ld sorts, so both tables keep one order.
set -eu
as=$1 ar=$2 names=$3 dll_name=$4 output=$5

base=$(basename "$dll_name" .dll | tr -c 'A-Za-z0-9_\n' '_')
work=$output.parts
rm -rf "$work"
mkdir -p "$work"

# Head: the descriptor __delayLoadHelper2 reads, the module handle it fills, the name,
# the tables' starts and ends, and the binding code every lazy thunk jumps to.
cat >"$work/${base}_a.s" <<EOF
        .section .rdata\$didat_${base}_desc, "dr"
        .p2align 2
__delay_descriptor_${base}:
        .long   1                           # the fields below are RVAs
        .rva    __delay_name_${base}
        .rva    __delay_module_${base}
        .rva    __delay_iat_${base}
        .rva    __delay_int_${base}
        .long   0, 0, 0                     # no bound or unload table, no time stamp
__delay_name_${base}:
        .asciz  "${dll_name}"
        .data
        .p2align 2
__delay_module_${base}:
        .long   0
        .section .data\$didat_${base}_a, "dw"
        .p2align 2
__delay_iat_${base}:
        .section .rdata\$didat_${base}_a, "dr"
        .p2align 2
__delay_int_${base}:
        .text
        .globl  __delay_bind_${base}
__delay_bind_${base}:                       # EAX: the slot to fill
        pushl   %ecx
        pushl   %edx
        pushl   %eax
        pushl   \$__delay_descriptor_${base}
        call    ___delayLoadHelper2@8
        popl    %edx
        popl    %ecx
        jmp     *%eax
        # Never run: with --gc-sections a section nothing refers to is dropped, and the
        # tables' ends are referred to by nothing else.
        .long   __delay_iat_end_${base}, __delay_int_end_${base}
        # Zero entries that end both tables: sorted by section name, they land after
        # the entries of every function member.
        .section .data\$didat_${base}_c, "dw"
__delay_iat_end_${base}:
        .long   0
        .section .rdata\$didat_${base}_c, "dr"
__delay_int_end_${base}:
        .long   0
EOF

# One member per function, so a program links only the slots it calls. Each holds
# what this source shows (key: the function's number, 00001 on), written as an object
# by write_i686_delay_members.py in one run:
#         .text
#         .globl  _${decorated}
# _${decorated}:
#         jmp     *__imp__${decorated}
# __delay_lazy_${key}:
#         movl    \$__imp__${decorated}, %eax
#         jmp     __delay_bind_${base}
#         # Never run: keeps the name entry wherever the slot is kept (--gc-sections drops
#         # a section nothing refers to, and the two tables must keep one order).
#         .long   __delay_int_entry_${key}
#         .section .data\$didat_${base}_b$key, "dw"
#         .p2align 2
#         .globl  __imp__${decorated}
# __imp__${decorated}:
#         .long   __delay_lazy_${key}
#         .section .rdata\$didat_${base}_b$key, "dr"
#         .p2align 2
# __delay_int_entry_${key}:
#         .rva    __delay_hint_${key}
#         .section .rdata\$didat_names, "dr"
#         .p2align 1
# __delay_hint_${key}:
#         .short  0
#         .asciz  "${plain}"
python3 "$(dirname "$0")/write_i686_delay_members.py" "$names" "$base" "$work"

for source in "$work"/*.s; do
  "$as" --32 -o "${source%.s}.o" "$source"
done
rm -f "$output.new"
(cd "$work" && "$ar" rcs "$output.new" ./*.o)
mv "$output.new" "$output"
rm -rf "$work"
