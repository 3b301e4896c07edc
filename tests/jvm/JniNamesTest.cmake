# The Java packages the build accepts, and those it refuses.
include(${JNI_NAME_MODULE})

foreach(package "com.tidyup.game" "com.tidy_up.game" "a.b1.C_d")
    tidyup_java_package_valid(ok "${package}")
    if(NOT ok)
        message(SEND_ERROR "'${package}' should be accepted")
    endif()
endforeach()
foreach(package "" "com..game" ".com.game" "com.game." "com.1game" "com/tidyup/game"
        "com.tidyüp.game" "com.tidy-up.game" "com.tidy$up")
    tidyup_java_package_valid(ok "${package}")
    if(ok)
        message(SEND_ERROR "'${package}' should be refused")
    endif()
endforeach()
