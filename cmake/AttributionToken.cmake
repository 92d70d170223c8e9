# The attribution SDK's app token is a build setting of 12 letters or digits.
# include() gives island_check_attribution_token(); run with
#   cmake -DISLAND_ATTRIBUTION_TOKEN=... -P AttributionToken.cmake
# it checks that one value alone (the build's tests do).

function(island_check_attribution_token token)
  string(LENGTH "${token}" length)
  if(NOT length EQUAL 12 OR NOT token MATCHES "^[A-Za-z0-9]+$")
    message(FATAL_ERROR "ISLAND_ATTRIBUTION_TOKEN must be 12 letters or digits "
                        "(the value given has ${length} characters)")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  island_check_attribution_token("${ISLAND_ATTRIBUTION_TOKEN}")
endif()
