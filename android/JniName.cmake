# Names of native methods as the JVM looks them up: Java_<package>_<class>_<method>, with
# '.' written as '_' and a literal '_' escaped as "_1".

# tidyup_java_package_valid(<out> <package>): TRUE for a dotted package of ASCII identifiers
# (anything else would need JNI's _0xxxx escapes, which we do not write).
function(tidyup_java_package_valid out package)
    if(package MATCHES "^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*$")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# tidyup_jni_symbol(<out> <package> <class> <method>)
function(tidyup_jni_symbol out package class method)
    set(parts)
    foreach(name ${package} ${class} ${method})
        string(REPLACE "_" "_1" name "${name}")
        string(REPLACE "." "_" name "${name}")
        list(APPEND parts "${name}")
    endforeach()
    list(JOIN parts "_" joined)
    set(${out} "Java_${joined}" PARENT_SCOPE)
endfunction()
