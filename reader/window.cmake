target_sources(velarion_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/rich_text_view.h ${CMAKE_CURRENT_LIST_DIR}/rich_text_view.cpp
)
target_sources(velarion_windows PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/form1_reader_window.h ${CMAKE_CURRENT_LIST_DIR}/form1_reader_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reader_controls.h ${CMAKE_CURRENT_LIST_DIR}/reader_controls.cpp
)
target_sources(velarion_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/reading_state.h ${CMAKE_CURRENT_LIST_DIR}/reading_state.cpp
)
