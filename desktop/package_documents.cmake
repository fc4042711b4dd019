# SPDX-License-Identifier: MIT
# The package's documents in share/doc/tallyforge: the copyright file in Debian's
# machine-readable format, made from LICENSE, and the changelog, made from the metainfo's release
# list (in `metainfo`), each entry signed by the maintainer on its release's date.

# "  * TEXT" with the words of TEXT wrapped to lines of at most 78 columns.
function(tallyforge_changelog_item text out)
  string(REGEX REPLACE "[ \t\r\n]+" ";" words "${text}")
  set(item "")
  set(line " ")
  set(lead "* ")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${lead}${word}" length)
    if(length GREATER 78)
      string(APPEND item "${line}\n")
      set(line "   ")
    endif()
    string(APPEND line " ${lead}${word}")
    set(lead "")
  endforeach()
  set(${out} "${item}${line}\n" PARENT_SCOPE)
endfunction()

# YYYY-MM-DD as the changelog's "Thu, 24 Dec 2026 00:00:00 +0000".
function(tallyforge_changelog_date date out)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" matched "${date}")
  if(NOT matched)
    message(FATAL_ERROR "The release date '${date}' is not YYYY-MM-DD")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  # The day of the week by Sakamoto's method, 0 for Sunday.
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET month_offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${out} "${weekday_name}, ${CMAKE_MATCH_3} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

function(tallyforge_changelog metainfo out)
  set(changelog "")
  set(rest "${metainfo}")
  while(rest MATCHES "<release version=\"([^\"]+)\" date=\"([^\"]+)\">")
    string(FIND "${rest}" "${CMAKE_MATCH_0}" start)
    string(FIND "${rest}" "</release>" end)
    math(EXPR length "${end} - ${start}")
    string(SUBSTRING "${rest}" ${start} ${length} release)
    math(EXPR end "${end} + 10")
    string(SUBSTRING "${rest}" ${end} -1 rest)
    set(version ${CMAKE_MATCH_1})
    tallyforge_changelog_date(${CMAKE_MATCH_2} date)
    string(REGEX REPLACE "<[^>]*>" " " text "${release}")
    string(STRIP "${text}" text)
    tallyforge_changelog_item("${text}" item)
    string(APPEND changelog "tallyforge (${version}) unstable; urgency=medium\n\n${item}\n"
                            " -- ${TALLYFORGE_MAINTAINER}  ${date}\n\n")
  endwhile()
  string(STRIP "${changelog}" changelog)
  set(${out} "${changelog}\n" PARENT_SCOPE)
endfunction()

# The licence's terms, after its copyright line, as the text of a License field: each line
# indented by a space, an empty line as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^.*\nCopyright [^\n]*\n+" "" terms "${licence}")
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Tallyforge\n"
     "Upstream-Contact: ${TALLYFORGE_MAINTAINER}\n"
     "Source: ${TALLYFORGE_HOMEPAGE}\n\n"
     "Files: *\n"
     "Copyright: ${TALLYFORGE_COPYRIGHT}\n"
     "License: Expat\n"
     " ${terms}\n")

tallyforge_changelog("${metainfo}" changelog)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/changelog "${changelog}")
add_custom_command(
  OUTPUT changelog.gz
  COMMAND ${GZIP} -9 -n -f -k changelog
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
  VERBATIM)
add_custom_target(tallyforge_changelog ALL DEPENDS changelog.gz)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallyforge)
