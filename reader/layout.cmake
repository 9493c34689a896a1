target_sources(velarion_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/twips.h
    ${CMAKE_CURRENT_LIST_DIR}/book_layout.h
    ${CMAKE_CURRENT_LIST_DIR}/book_layout.cpp
)
