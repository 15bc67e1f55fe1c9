# The web build: the game compiled to WebAssembly by Debian's emscripten
# (emcmake cmake; `make web` does it all). The SDL2 family comes from the
# prefix that scripts/web-prefix builds from Debian's source packages.
set(PELMORA_WEB_PREFIX "" CACHE PATH "The SDL2 family built for the web (scripts/web-prefix)")
if(NOT EXISTS "${PELMORA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "PELMORA_WEB_PREFIX must name a prefix made by scripts/web-prefix")
endif()
set(P "${PELMORA_WEB_PREFIX}")

# The desktop build's pkg-config targets, by the same names.
function(pelmora_web_library name)
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(PkgConfig::${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${P}/include;${P}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
pelmora_web_library(SDL2 "${P}/lib/libSDL2.a")
pelmora_web_library(SDL2_IMAGE "${P}/lib/libSDL2_image.a")
pelmora_web_library(SDL2_TTF "${P}/lib/libSDL2_ttf.a;${P}/lib/libfreetype.a")
pelmora_web_library(SDL2_MIXER "${P}/lib/libSDL2_mixer.a")

# Header-only nlohmann-json from Debian's package, alone (not the rest of
# /usr/include, which is the desktop's C library), and the compatibility
# headers emscripten's C++ library lacks.
set(PELMORA_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${PELMORA_WEB_INCLUDE}")
if(NOT EXISTS "${PELMORA_WEB_INCLUDE}/nlohmann")
  file(CREATE_LINK /usr/include/nlohmann "${PELMORA_WEB_INCLUDE}/nlohmann" SYMBOLIC)
endif()
include_directories(SYSTEM "${CMAKE_CURRENT_LIST_DIR}/compat" "${PELMORA_WEB_INCLUDE}")

# -O2 builds fast and runs well; exceptions are caught in a few places
# (figure files, the ad layer). The timed sequences hand over from one
# coroutine to the next as tail calls, which WebAssembly has as a feature of
# its own (every current browser has it).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# The page's files: pelmora.js, pelmora.wasm and pelmora.data (the assets and
# the Quicksand fonts from Debian's fonts-quicksand, packed).
set(PELMORA_WEB_FONTS /usr/share/fonts/truetype/quicksand)
function(pelmora_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -O2 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"UTF8ToString\"]"
    "-sEXPORTED_FUNCTIONS=[\"_main\",\"_pelmora_probe\",\"_pelmora_wake\",\"_pelmora_back\"]"
    # SDL's audio wakes itself on the page's first touch or key with these
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_FUNCTION_LIST_DIR}/library-funcs.json"
    "SHELL:--pre-js ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--exclude-file *.sh"
    "SHELL:--preload-file ${PELMORA_WEB_FONTS}/Quicksand-Medium.ttf@/assets/fonts/Quicksand-Medium.ttf"
    "SHELL:--preload-file ${PELMORA_WEB_FONTS}/Quicksand-Bold.ttf@/assets/fonts/Quicksand-Bold.ttf")
  # the packed assets follow the files they pack
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pre.js")
endfunction()
