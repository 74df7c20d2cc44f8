// Packing-list entry on both engines: what each column proposes (the quantity still to pack,
// the net weight, the article labels, the container and package copied from the first stored
// row), a row inserted in the middle renumbering those after it, the automatic generation only
// for an empty list, and the deletion of a range of delivery-note lines with typed bounds.
#include "AlbaranesFixture.h"

#include "sales/deliverynotes/TfFACTEMPALista.h"

// Exercises TListaEmpaque without a window: rules are applied to a QVariantMap that plays the row
// being edited, and rows are stored through Grabar. Note 10 has two lines, 10 of article A and 3
// of B, while note 11 has none and serves as the empty case.
class ListaEmpaque : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LPACKING", "ENVASE"})
            Tabla(QString::fromLatin1(t));
        Albaran(10);
        Albaran(11);
        // The mass of 0.5 and the label flag are the inputs of the weights and label counts
        // expected below.
        Ejecutar("UPDATE ARTICULO SET MasaNeta = 0.5, ConEtiquetaArticulo = 'SI' WHERE Codigo = 'A'");
        Ejecutar("INSERT INTO ENVASE (Codigo, Descripcion, Medidas, Peso, NumeroEtiquetas) VALUES "
                 "('CAJA', 'Caja', '40x30', 1.5, 2), ('PALE', 'Palé', '120x80', 20, 1)");
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad) VALUES "
                 "(10, 1, 'A', 'Artículo A', 10), (10, 2, 'B', 'Artículo B', 3)");
        lista = std::make_unique<TListaEmpaque>(marco->Database, *facturacion, *almacen);
    }

    // Stores one packing row of note 10. A container code brings the weight 20 and measures 120x80
    // that PALE has in ENVASE; without one they are 0 and empty. A failed ASSERT_TRUE here leaves
    // just this helper, so the calling test carries on with the failure recorded.
    void Fila(int linea, int lineaAlbaran, double cantidad, int contenedor = 0, int envase = 1,
              const QString& codigoContenedor = {}, const QString& codigoEnvase = {})
    {
        QString error;
        ASSERT_TRUE(lista->Grabar({{"NumeroAlbaran", 10},
                                   {"Linea", linea},
                                   {"LineaAlbaran", lineaAlbaran},
                                   {"Cantidad", cantidad},
                                   {"NumeroEnvaseContenedor", contenedor},
                                   {"NumeroEnvase", envase},
                                   {"CodigoEnvaseContenedor", codigoContenedor},
                                   {"CodigoEnvase", codigoEnvase},
                                   {"PesoEnvaseContenedor", codigoContenedor.isEmpty() ? 0.0 : 20.0},
                                   {"MedidasEnvaseContenedor", codigoContenedor.isEmpty() ? "" : "120x80"}},
                                  true, error))
            << qPrintable(error);
    }

    std::unique_ptr<TListaEmpaque> lista;
};

TEST_P(ListaEmpaque, PropuestasDeCadaColumna)
{
    QVariantMap nueva{{"NumeroAlbaran", 10}, {"LineaAlbaran", 1}};
    lista->AplicarRegla("LineaAlbaran", nueva);
    EXPECT_EQ(nueva["Cantidad"].toDouble(), 10);
    // Packing 4 of the 10 leaves 6 to propose. The next row adds 8, which makes 12 packed, and the
    // proposal stops at 0 instead of going to -2.
    Fila(1, 1, 4);
    lista->AplicarRegla("LineaAlbaran", nueva);
    EXPECT_EQ(nueva["Cantidad"].toDouble(), 6);
    Fila(2, 1, 8);
    lista->AplicarRegla("LineaAlbaran", nueva);
    EXPECT_EQ(nueva["Cantidad"].toDouble(), 0);

    nueva["Cantidad"] = 7;
    nueva["CodigoEnvase"] = "CAJA";
    lista->AplicarRegla("Cantidad", nueva);
    // Net weight is 7 x 0.5 = 3.5, and the box's 1.5 brings the gross to 5.0. The 2 package labels
    // come from the ENVASE row, the 7 article labels from the quantity.
    EXPECT_DOUBLE_EQ(nueva["PesoNeto"].toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(nueva["PesoBrutoConEnvase"].toDouble(), 5.0);
    EXPECT_EQ(nueva["CantidadEtiqEnvase"].toInt(), 2);
    EXPECT_EQ(nueva["CantidadEtiqArticulo"].toInt(), 7);
    // A fractional quantity is cut, not rounded, for the article labels: 7.9 gives 7. It also
    // moves the net weight to 3.95, which the container check uses.
    nueva["Cantidad"] = 7.9;
    lista->AplicarRegla("Cantidad", nueva);
    EXPECT_EQ(nueva["CantidadEtiqArticulo"].toInt(), 7);

    nueva["CodigoEnvaseContenedor"] = "PALE";
    lista->AplicarRegla("Contenedor", nueva);
    // 3.95 net plus the pallet's 20 gives 23.95; the box's 1.5 is not part of this figure.
    EXPECT_DOUBLE_EQ(nueva["PesoBrutoConContenedor"].toDouble(), 23.95);
    EXPECT_EQ(nueva["MedidasEnvaseContenedor"].toString(), "120x80");
    // An unknown package code must leave the measures already in the row untouched.
    nueva["CodigoEnvase"] = "NOEXISTE";
    nueva["MedidasEnvase"] = "igual";
    lista->AplicarRegla("Envase", nueva);
    EXPECT_EQ(nueva["MedidasEnvase"].toString(), "igual");
    EXPECT_EQ(lista->Contenido(10, 1), "A - Artículo A");
    EXPECT_EQ(lista->Contenido(10, 9), "");
}

// The container rule finds its source row by container number, the package rule by container and
// package together.
TEST_P(ListaEmpaque, ContenedorYEnvaseDeLaPrimeraFilaGuardada)
{
    Fila(1, 1, 4, 2, 1, "PALE", "CAJA");
    Fila(2, 1, 4, 3, 2, "", "");
    // Container 2, package 1 matches the first stored row, so PALE, its measures and weight, and
    // then CAJA are copied from there.
    QVariantMap nueva{{"NumeroAlbaran", 10}, {"LineaAlbaran", 2}, {"NumeroEnvaseContenedor", 2}, {"NumeroEnvase", 1}};
    lista->AplicarRegla("NumeroEnvaseContenedor", nueva);
    EXPECT_EQ(nueva["CodigoEnvaseContenedor"].toString(), "PALE");
    EXPECT_EQ(nueva["MedidasEnvaseContenedor"].toString(), "120x80");
    EXPECT_DOUBLE_EQ(nueva["PesoEnvaseContenedor"].toDouble(), 20);
    lista->AplicarRegla("NumeroEnvase", nueva);
    EXPECT_EQ(nueva["CodigoEnvase"].toString(), "CAJA");
    // Container 3 package 1 has no stored row: nothing changes.
    nueva["NumeroEnvaseContenedor"] = 3;
    lista->AplicarRegla("NumeroEnvase", nueva);
    EXPECT_EQ(nueva["CodigoEnvase"].toString(), "CAJA");
}

TEST_P(ListaEmpaque, InsertarEnMedioRenumera)
{
    // Package numbers equal the line numbers at first, so they still identify each row after the
    // renumbering.
    for (int l = 1; l <= 5; ++l)
        Fila(l, 1, 1, 0, l);
    EXPECT_EQ(lista->SiguienteLinea(10), 6);
    EXPECT_EQ(lista->SiguienteLinea(11), 1);
    QString error;
    ASSERT_TRUE(lista->AbrirHueco(10, 3, error)) << qPrintable(error);
    Fila(3, 2, 1, 0, 9);
    EXPECT_EQ(Texto("SELECT Linea, NumeroEnvase FROM LPACKING WHERE NumeroAlbaran = 10 ORDER BY Linea"),
              "1,1;2,2;3,9;4,3;5,4;6,5");
}

TEST_P(ListaEmpaque, GeneracionSoloVaciaYBorradoPorRango)
{
    QString error;
    EXPECT_FALSE(lista->GenerarAutomatica(11, error));
    EXPECT_EQ(error, "¡ No existen lineas de albarán !");
    Fila(1, 1, 4);
    // A list that already has rows counts as success, unlike a note without lines, which returns
    // false with a message.
    ASSERT_TRUE(lista->GenerarAutomatica(10, error));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPACKING").toInt(), 1) << "a list with rows is left alone";
    Fila(2, 2, 3);
    // The bounds arrive as typed text; one that is not a plain number is refused and both rows
    // remain.
    EXPECT_FALSE(lista->EliminarRango(10, "1 OR 1=1", "9999", error));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPACKING").toInt(), 2);
    ASSERT_TRUE(lista->EliminarRango(10, "2", "2", error)) << qPrintable(error);
    EXPECT_EQ(Texto("SELECT Linea FROM LPACKING"), "1");
    ASSERT_TRUE(lista->EliminarRango(10, "0", "9999", error)) << qPrintable(error);
    EXPECT_TRUE(lista->EstaVacia(10));
    // Once the list is empty again, the same call that added nothing before now creates rows.
    ASSERT_TRUE(lista->GenerarAutomatica(10, error)) << qPrintable(error);
    EXPECT_FALSE(lista->EstaVacia(10));
}

INSTANTIATE_FOR_ENGINES(ListaEmpaque);
