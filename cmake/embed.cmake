# Writes OUTPUT, a C++ source holding the bytes of INPUT as the array NAME and its size
# NAME_size (cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P embed.cmake).
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
string(LENGTH "${hex}" n)
math(EXPR n "${n} / 2")
file(WRITE ${OUTPUT}
  "// Generated from ${NAME}'s source file at build time.\n"
  "#include <cstddef>\n"
  "extern const unsigned char ${NAME}[] = {${bytes}};\n"
  "extern const std::size_t ${NAME}_size = ${n};\n")
