// Pulls the built library file into a read-only section. The path comes from the build.
#define SETUP_STRINGIFY_(x) #x
#define SETUP_STRINGIFY(x) SETUP_STRINGIFY_(x)
#define SETUP_SYMBOL(name) SETUP_STRINGIFY(__USER_LABEL_PREFIX__) #name

asm(".section .rdata,\"dr\"\n"
    ".balign 16\n"
    ".globl " SETUP_SYMBOL(embedded_archiver_dll_begin) "\n"
    SETUP_SYMBOL(embedded_archiver_dll_begin) ":\n"
    ".incbin " SETUP_STRINGIFY(EMBEDDED_ARCHIVER_DLL_PATH) "\n"
    ".globl " SETUP_SYMBOL(embedded_archiver_dll_end) "\n"
    SETUP_SYMBOL(embedded_archiver_dll_end) ":\n"
    ".text\n");
