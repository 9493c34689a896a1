# Word-processor documents turned into plain text by outside converters.
velarion_test(tst_document_converter velarion_test_support)
