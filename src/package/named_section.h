#pragma once
// Named byte sections: name, 01, content, name, "end". Found by searching, so the
// first start marker and the first end marker after it delimit a section.
#include "platform/bytes.h"

// True when the section has a non-empty content, which goes into out; otherwise false
// and out is left as it was.
bool read_named_section(const Bytes& data, const Bytes& name, Bytes& out);

// out receives the new buffer. True when the section existed and only its content was
// replaced; false when it was absent and was appended (or, with append off, out is the
// unchanged data). An empty value is stored as 01 02 03.
bool write_named_section(const Bytes& data, const Bytes& name, const Bytes& value, Bytes& out,
                         bool append = true);

// data, name, 01, value, name, "end".
Bytes append_named_section(const Bytes& data, const Bytes& name, const Bytes& value);
