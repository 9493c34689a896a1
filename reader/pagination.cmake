# Page cutting: pure measuring and bookkeeping in the core, the display pane among the windows.
target_sources(velarion_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/text_source.h ${CMAKE_CURRENT_LIST_DIR}/text_source.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pane_format.h ${CMAKE_CURRENT_LIST_DIR}/pane_format.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_measurer.h ${CMAKE_CURRENT_LIST_DIR}/page_measurer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_store.h ${CMAKE_CURRENT_LIST_DIR}/page_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/book_model.h ${CMAKE_CURRENT_LIST_DIR}/book_model.cpp
)
target_sources(velarion_windows PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/display_pane.h ${CMAKE_CURRENT_LIST_DIR}/display_pane.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bar_runs.h ${CMAKE_CURRENT_LIST_DIR}/bar_runs.cpp
)
