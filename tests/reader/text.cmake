# Text loading: code pages, encoding detection, RTF in and out, text files and books.
velarion_test(tst_cp1251 velarion_core)
velarion_test(tst_text_decoding velarion_core)
velarion_test(tst_rtf_reader velarion_core)
velarion_test(tst_rtf_writer velarion_core)
velarion_test(tst_text_file velarion_core)
