# cmake -DINPUTS=a|b -DOUTPUT=x.cpp -DSYMBOL=kName -DHEADER=render/kernels/X.h -P EmbedSource.cmake
# Writes a C++ source defining SYMBOL as the NUL-terminated text of the INPUTS, joined in order.
string(REPLACE "|" ";" inputs "${INPUTS}")
set(hex "")
set(names "")
foreach(input IN LISTS inputs)
  file(READ "${input}" part HEX)
  string(APPEND hex "${part}")
  get_filename_component(name "${input}" NAME)
  list(APPEND names "${name}")
endforeach()
string(JOIN ", " names ${names})

# Every byte as a \x escape, 16 bytes to a line of adjacent string literals.
set(lines "")
string(LENGTH "${hex}" length)
set(offset 0)
while(offset LESS length)
  string(SUBSTRING "${hex}" ${offset} 32 chunk)
  string(REGEX REPLACE "(..)" "\\\\x\\1" chunk "${chunk}")
  string(APPEND lines "    \"${chunk}\"\n")
  math(EXPR offset "${offset} + 32")
endwhile()

file(WRITE "${OUTPUT}.tmp"
  "// Generated at build time from ${names}.\n"
  "#include \"${HEADER}\"\n\n"
  "const char* const ${SYMBOL} =\n${lines}    \"\";\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
