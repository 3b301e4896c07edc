# Native method names for packages that need JNI's escapes, and packages we refuse.
include(${JNI_NAME_MODULE})

foreach(case
        "com.tidyup.game|Java_com_tidyup_game_UnityAdsJNI_reward"
        "com.tidy_up.game|Java_com_tidy_1up_game_UnityAdsJNI_reward"
        "org._1st.app_|Java_org__11st_app_1_UnityAdsJNI_reward"
        "game|Java_game_UnityAdsJNI_reward")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 package)
    list(GET parts 1 expected)
    tidyup_jni_symbol(actual "${package}" UnityAdsJNI reward)
    if(NOT actual STREQUAL expected)
        message(SEND_ERROR "${package}: expected ${expected}, got ${actual}")
    endif()
endforeach()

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
