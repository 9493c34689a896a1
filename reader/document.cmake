# Word-processor documents turned into plain text by outside converters.
target_sources(velarion_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/document_converter.h ${CMAKE_CURRENT_LIST_DIR}/document_converter.cpp
)
