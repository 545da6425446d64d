# The movie writer (FFmpeg's own encoders), shared by the asset generators, the tests and the
# fuzz build's seed maker.
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFMPEG_ENCODE REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale
                  libavutil)
add_library(movie_support STATIC ${CMAKE_CURRENT_LIST_DIR}/movie_writer.cpp)
target_include_directories(movie_support PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(movie_support PRIVATE PkgConfig::FFMPEG_ENCODE)
