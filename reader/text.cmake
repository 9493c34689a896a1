# Text loading: code pages, encoding detection, RTF in and out, text files and books.
target_sources(velarion_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/cp1251.h ${CMAKE_CURRENT_LIST_DIR}/cp1251.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_decoding.h ${CMAKE_CURRENT_LIST_DIR}/text_decoding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rtf_reader.h ${CMAKE_CURRENT_LIST_DIR}/rtf_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rtf_writer.h ${CMAKE_CURRENT_LIST_DIR}/rtf_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_file.h ${CMAKE_CURRENT_LIST_DIR}/text_file.cpp
)
