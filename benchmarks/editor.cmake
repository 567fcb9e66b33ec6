# From "Ope&n" to the main window shown and searchable, beside the core's own opening time.
add_executable(velmora_editor_bench editor_open_bench.cpp)
target_link_libraries(velmora_editor_bench PRIVATE velmora_windows)

# The editor's whole launch with a save, to its main window ready, for timing as a process.
add_executable(velmora_editor_launch editor_launch.cpp)
target_link_libraries(velmora_editor_launch PRIVATE velmora_windows)

# Its floor: a bare window of the same toolkit, to mapped.
add_executable(velmora_bare_window bare_window.cpp)
target_link_libraries(velmora_bare_window PRIVATE velmora_windows)
