# Fails when a source includes a header of a folder that its own folder may not use.
# Each line: folder|the folders its files may include besides itself, comma-separated.
cmake_policy(SET CMP0007 NEW)
set(rules
  "platform/dovaded|"
  "platform/win32|"
  "platform/mfc|platform/win32"
  "platform/zoravare|"
  "platform/gamelink|"
  "platform/dockel|platform/win32"
  "platform/headless|platform/win32"
  "platform/sdl|platform/win32"
  "platform/audio|platform/win32"
  "platform/viroro|platform/win32,platform/audio"
  "platform/rivivuz|platform/win32,platform/audio"
  "platform/reroviro|platform/win32,platform/audio"
  "platform/fonttext|platform/win32"
  "platform/toolkit|platform/win32,platform/mfc,platform/fonttext"
  "framework|platform"
  "world|platform,framework"
  "ui|platform,framework,world"
  "game|platform,framework,world,ui"
  "map|platform,framework,world,ui,game"
  "panels|platform,framework,world,ui,game,map"
  "startup|platform,framework,world,ui,game,map,panels"
  "commands|platform,framework,world,ui,game,map,startup,panels"
  "orders|platform,framework,world,ui,game,map,startup,panels,commands"
  "ai|platform,framework,world,ui,game,map,startup,panels,commands"
  "Event|platform,framework,world,ui,game,map,startup,panels,commands"
  "hardtool|platform/win32,platform/mfc,platform/toolkit,platform/gamelink"
)
set(failures "")
foreach(rule IN LISTS rules)
  string(REGEX REPLACE "[|,]" ";" parts "${rule}")
  list(GET parts 0 folder)
  set(allowed ${parts})
  list(REMOVE_ITEM allowed "")
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
      if(NOT inc MATCHES "/")
        continue() # a sibling header
      endif()
      set(ok FALSE)
      foreach(a IN LISTS allowed)
        string(LENGTH "${a}/" len)
        string(SUBSTRING "${inc}" 0 ${len} head)
        if(head STREQUAL "${a}/")
          set(ok TRUE)
        endif()
      endforeach()
      # Only includes of our own folders are ruled; system headers with a slash pass.
      string(REGEX MATCH "^(platform|framework|world|ui|game|map|startup|panels|commands|orders|ai|Event|hardtool|app|tools|tests)/" ours "${inc}")
      if(NOT ok AND ours)
        file(RELATIVE_PATH rel "${ROOT}" "${f}")
        string(APPEND failures "${rel} includes ${inc}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Layering broken:\n${failures}")
endif()
message(STATUS "layering: 1 passed, 0 failed")
