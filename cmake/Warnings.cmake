# Compiler flags shared by every target of the project.
add_library(vellum_options INTERFACE)
target_compile_options(vellum_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(VELLUM_SANITIZE)
  target_compile_options(vellum_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vellum_options INTERFACE -fsanitize=address,undefined)
endif()
