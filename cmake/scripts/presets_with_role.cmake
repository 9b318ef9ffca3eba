# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The configure presets of CMakePresets.json are the one list of configurations. Each
# that CI builds names its role there, "tested" (built and tested by CI alone) or
# "shipped" (built, tested and packaged by the release), and a shipped one names the
# check of its packages, a script of tests/packaging.
# Included, it defines the functions below; run as a script, it prints the names of
# the presets of ROLE, one a line:
#   cmake -D ROLE=tested -P cmake/scripts/presets_with_role.cmake

# Sets presets to the text of CMakePresets.json and last_preset to the index of its
# last configure preset.
macro(pellumar_read_presets)
  file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../CMakePresets.json presets)
  string(JSON preset_count LENGTH "${presets}" configurePresets)
  math(EXPR last_preset "${preset_count} - 1")
endmacro()

# The value of key in a preset's vendor data, or nothing.
function(pellumar_preset_value preset key out)
  pellumar_read_presets()
  set(value)
  foreach(index RANGE ${last_preset})
    string(JSON name GET "${presets}" configurePresets ${index} name)
    if(name STREQUAL preset)
      string(JSON value ERROR_VARIABLE missing GET "${presets}" configurePresets ${index} vendor pellumar ${key})
      if(missing)
        set(value)
      endif()
    endif()
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

function(pellumar_presets_with_role role out)
  pellumar_read_presets()
  set(names)
  foreach(index RANGE ${last_preset})
    string(JSON name GET "${presets}" configurePresets ${index} name)
    pellumar_preset_value(${name} role preset_role)
    if(preset_role STREQUAL role)
      list(APPEND names ${name})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  pellumar_presets_with_role("${ROLE}" names)
  foreach(name ${names})
    message(NOTICE ${name})
  endforeach()
endif()
