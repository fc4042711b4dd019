# SPDX-License-Identifier: MIT
# Writes OUTPUT, a header holding the bytes of SCRIPT and of the style (PALETTE, then STYLE) and
# the base64 of their SHA-256 digests, which the page's Content-Security-Policy names. Run with
# cmake -P at build time.

# The base64 of the bytes that the hexadecimal text `hex` spells.
function(hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(result "")
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" group_length)
    string(SUBSTRING "${group}000000" 0 6 padded)
    math(EXPR value "0x${padded}")
    math(EXPR kept "${group_length} / 2 + 1")
    set(shift 18)
    foreach(index RANGE 1 4)
      if(index GREATER kept)
        string(APPEND result "=")
      else()
        math(EXPR digit "(${value} >> ${shift}) & 63")
        string(SUBSTRING "${alphabet}" ${digit} 1 char)
        string(APPEND result "${char}")
      endif()
      math(EXPR shift "${shift} - 6")
    endforeach()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Appends to `header` the constants k<name> (the bytes of the files, one after the other) and
# k<name>Sha256. A text that would end its element early fails the build.
function(embed name element into)
  set(joined "${OUTPUT}.${name}")
  file(WRITE "${joined}" "")
  foreach(file IN LISTS ARGN)
    file(READ "${file}" text)
    string(TOLOWER "${text}" lower)
    string(FIND "${lower}" "</${element}" closing)
    if(NOT closing EQUAL -1)
      message(FATAL_ERROR "${file} holds </${element}, which would end its element in the page")
    endif()
    file(APPEND "${joined}" "${text}")
  endforeach()
  file(READ "${joined}" hex HEX)
  file(SHA256 "${joined}" digest)
  file(REMOVE "${joined}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  hex_to_base64("${digest}" digest_base64)
  set(${into} "${${into}}
inline constexpr char k${name}Bytes[] = {${bytes}};
inline constexpr std::string_view k${name}(k${name}Bytes, sizeof k${name}Bytes);
inline constexpr std::string_view k${name}Sha256 = \"${digest_base64}\";
" PARENT_SCOPE)
endfunction()

get_filename_component(script_name "${SCRIPT}" NAME)
get_filename_component(palette_name "${PALETTE}" NAME)
get_filename_component(style_name "${STYLE}" NAME)
set(header "// Made by embed_page_assets.cmake from ${script_name}, ${palette_name} and ${style_name}.
#pragma once

#include <string_view>

namespace tallyforge::page_assets {
")
embed(Script script header "${SCRIPT}")
embed(Style style header "${PALETTE}" "${STYLE}")
string(APPEND header "
}  // namespace tallyforge::page_assets
")
file(WRITE "${OUTPUT}.new" "${header}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
