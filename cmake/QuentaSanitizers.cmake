# QUENTA_SANITIZE: AddressSanitizer (leak detection included) and UndefinedBehaviorSanitizer on
# everything built here; any undefined behaviour ends the process, so a test cannot pass over it.
# QUENTA_FUZZ: also instruments the code for libFuzzer (clang only) and builds fuzz/.
option(QUENTA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUENTA_FUZZ "Build the libFuzzer targets (clang; implies QUENTA_SANITIZE)" OFF)

if(QUENTA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUENTA_FUZZ needs clang (CXX=clang++); scripts/fuzz.sh configures it")
  endif()
  set(QUENTA_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(QUENTA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
