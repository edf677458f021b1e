# Writes FOLDER/manifest.json: the plug-in's identifier, version and the SHA-256 of every other
# file in FOLDER.
file(GLOB files RELATIVE ${FOLDER} ${FOLDER}/*)
list(REMOVE_ITEM files manifest.json)
list(SORT files)
set(entries "")
foreach(name IN LISTS files)
  file(SHA256 ${FOLDER}/${name} digest)
  if(entries)
    string(APPEND entries ",")
  endif()
  string(APPEND entries "\n    \"${name}\": \"${digest}\"")
endforeach()
file(WRITE ${FOLDER}/manifest.json "{\n  \"identifier\": \"${IDENTIFIER}\",\n  \"version\": \"${VERSION}\",\n  \"files\": {${entries}\n  }\n}\n")
