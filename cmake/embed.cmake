# Turns a binary file into a C++ array so the game reads no file of its own at run time.
# Usage: cmake -DIN=font.otf -DOUT=font.cpp -DNAME=BUILTIN_FONT -P embed.cmake
file(READ "${IN}" HEX HEX)
string(LENGTH "${HEX}" LEN)
math(EXPR BYTES "${LEN} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," BODY "${HEX}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" BODY "${BODY}")
file(WRITE "${OUT}" "// Generated at build time. Do not edit.\n#include <cstddef>\nextern const unsigned char ${NAME}[] = {\n${BODY}\n};\nextern const size_t ${NAME}_SIZE = ${BYTES};\n")
