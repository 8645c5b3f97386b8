# Compiler warnings of every build: -Wall -Wextra and -Wshadow (a name that hides another is how a
# field silently stops being written). BUSDRIVE_WERROR makes them errors; CI's plain build turns it
# on, so a warning cannot land, while a local build still compiles through one.
option(BUSDRIVE_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wshadow)
if(BUSDRIVE_WERROR)
  add_compile_options(-Werror)
endif()
