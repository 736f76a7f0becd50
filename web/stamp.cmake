# Puts the page into the web build folder after each link: the page files, the icons
# drawn by the native asset generator, build.json (each file's size and SHA-256, the
# page checks the packed assets against it) and the service worker with this build's
# version and file list stamped in. cmake -DPAGE=... -DOUT=... -DASSETGEN=... -P stamp.cmake
file(MAKE_DIRECTORY ${OUT}/icons)
foreach(size 192 512)
  execute_process(COMMAND ${ASSETGEN} --icon ${size} ${OUT}/icons/icon-${size}.png
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ASSETGEN} could not draw the ${size} px icon")
  endif()
endforeach()
foreach(name index.html app.js manifest.webmanifest)
  configure_file(${PAGE}/${name} ${OUT}/${name} COPYONLY)
endforeach()

set(files index.html app.js manifest.webmanifest sweet-isles.js sweet-isles.wasm
  sweet-isles.data icons/icon-192.png icons/icon-512.png)
set(record "")
set(all_hashes "")
foreach(name ${files})
  if(NOT EXISTS ${OUT}/${name})
    message(FATAL_ERROR "${OUT}/${name} is missing from the web build")
  endif()
  file(SHA256 ${OUT}/${name} hash)
  file(SIZE ${OUT}/${name} size)
  string(APPEND record "    \"${name}\": {\"size\": ${size}, \"sha256\": \"${hash}\"},\n")
  string(APPEND all_hashes "${name}=${hash}\n")
endforeach()
string(SHA256 version "${all_hashes}")
string(SUBSTRING ${version} 0 16 version)
string(REGEX REPLACE ",\n$" "\n" record "${record}")
file(WRITE ${OUT}/build.json "{\n  \"version\": \"${version}\",\n  \"files\": {\n${record}  }\n}\n")

set(list "\"./\", \"build.json\"")
foreach(name ${files})
  string(APPEND list ", \"${name}\"")
endforeach()
file(READ ${PAGE}/sw.js worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "@FILES@" "${list}" worker "${worker}")
file(WRITE ${OUT}/sw.js "${worker}")
