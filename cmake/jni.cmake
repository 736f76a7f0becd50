# The phone's JNI host backend, its tests on a real JVM, and the check that the Java
# host activity compiles. All of it needs a JDK (Debian's openjdk-17-jdk-headless);
# without one it is left out, and the suite shows the JNI tests as skipped.
set(ISLES_DEBIAN_JDK /usr/lib/jvm/java-17-openjdk-amd64)
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME} AND EXISTS ${ISLES_DEBIAN_JDK})
  set(JAVA_HOME ${ISLES_DEBIAN_JDK})
endif()
find_package(JNI COMPONENTS JVM)
find_package(Java COMPONENTS Development)

if(NOT (JNI_FOUND AND Java_JAVAC_EXECUTABLE))
  message(STATUS "No JDK found: the JNI host backend and its tests are left out")
  add_test(NAME jni_host_on_a_real_jvm
    COMMAND sh -c "echo 'skipped: no JDK found (jni.h, libjvm.so, javac); scripts/install-deps.sh installs openjdk-17-jdk-headless'; exit 77")
  set_tests_properties(jni_host_on_a_real_jvm PROPERTIES SKIP_RETURN_CODE 77)
  return()
endif()

file(GLOB ISLES_HOST_JNI_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/host/jni/*.cpp)
add_library(isles_host_jni STATIC ${ISLES_HOST_JNI_SOURCES})
target_include_directories(isles_host_jni SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
target_link_libraries(isles_host_jni PUBLIC isles_platform)

# The Java host activity, compiled against the stand-ins of the few Android classes it
# uses: the build fails when it does not compile.
file(GLOB_RECURSE ISLES_ANDROID_JAVA CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/android/src/*.java)
file(GLOB_RECURSE ISLES_ANDROID_STUBS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/android/stubs/*.java)
set(ISLES_ANDROID_CLASSES ${CMAKE_BINARY_DIR}/android-classes)
add_custom_command(OUTPUT ${ISLES_ANDROID_CLASSES}/compiled.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ISLES_ANDROID_CLASSES}
  COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror -d ${ISLES_ANDROID_CLASSES}
    -sourcepath ${PROJECT_SOURCE_DIR}/android/stubs ${ISLES_ANDROID_JAVA}
  COMMAND ${CMAKE_COMMAND} -E touch ${ISLES_ANDROID_CLASSES}/compiled.stamp
  DEPENDS ${ISLES_ANDROID_JAVA} ${ISLES_ANDROID_STUBS}
  COMMENT "Compiling the Java host activity against the Android stand-ins")
add_custom_target(isles_android_host ALL DEPENDS ${ISLES_ANDROID_CLASSES}/compiled.stamp)

# The recording host class the tests load into a real JVM.
file(GLOB_RECURSE ISLES_JNI_TEST_JAVA CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/platform/host/jni/java/*.java)
set(ISLES_JNI_TEST_CLASSES ${CMAKE_BINARY_DIR}/jni-test-classes)
add_custom_command(OUTPUT ${ISLES_JNI_TEST_CLASSES}/compiled.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ISLES_JNI_TEST_CLASSES}
  COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror -d ${ISLES_JNI_TEST_CLASSES}
    ${ISLES_JNI_TEST_JAVA}
  COMMAND ${CMAKE_COMMAND} -E touch ${ISLES_JNI_TEST_CLASSES}/compiled.stamp
  DEPENDS ${ISLES_JNI_TEST_JAVA}
  COMMENT "Compiling the recording host class of the JNI tests")
add_custom_target(isles_jni_test_classes DEPENDS ${ISLES_JNI_TEST_CLASSES}/compiled.stamp)

file(GLOB ISLES_JNI_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/platform/host/jni/*.cpp)
add_executable(isles_jni_tests ${ISLES_JNI_TEST_SOURCES})
target_link_libraries(isles_jni_tests PRIVATE isles_host_jni isles_sim isles_game isles_platform
  ${JAVA_JVM_LIBRARY} GTest::gtest GTest::gtest_main)
target_include_directories(isles_jni_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(isles_jni_tests PRIVATE
  ISLES_JNI_TEST_CLASSES="${ISLES_JNI_TEST_CLASSES}")
add_dependencies(isles_jni_tests isles_jni_test_classes isles_assets)
# tests/platform/host/jni/sanitizer_options.cpp leaves the JVM its signals and its memory under ASan.
gtest_discover_tests(isles_jni_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  PROPERTIES ENVIRONMENT "ISLES_ASSETS=${ISLES_ASSET_DIR}" DISCOVERY_TIMEOUT 60)
