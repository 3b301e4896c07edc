# The Java package the bridge classes live in, as a build setting: the JNI glue finds its
# classes as <package with '/'>/<class>, and the reward method is registered on one of them.

# tidyup_java_package_valid(<out> <package>): TRUE for a dotted package of ASCII identifiers
# (written into class paths as it is, with '/' for '.').
function(tidyup_java_package_valid out package)
    if(package MATCHES "^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*$")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()
