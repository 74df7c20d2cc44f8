// The non-conformity query's rules without its window, on both engines: the related-document
// range as the engines compare texts, and the documents' quantities read for all the rows by
// kind of link (the first kind a text holds; a link without a number, or whose document is
// missing, reads nothing).
#include "quality/CalidadFixture.h"

#include "quality/ConsultaNoConformidades.h"

namespace
{

// Checks two static functions of the query. EnRangoRelacionado decides for one row whether its
// related document lies between two bounds, and CompletarFilas extends rows that were built
// without their last two fields. The fixture class adds nothing to its base and only gives the
// suite its name. Both tests run a table of cases, the second one passing all its rows in a single
// call.
class ConsultaNoConformidadesDatos : public CalidadTest
{
};

TEST_P(ConsultaNoConformidadesDatos, RelatedDocumentRange)
{
    struct Caso {
        const char* documento;
        QVariant relacionado;
        const char* desde;
        const char* hasta;
        bool visible;
    };
    const QString z(20, 'z');
    // 'RE:1200/3' falls below 'RE:13' because text decides: at the fifth character '2' sorts
    // before '3', although 1200 is greater than 13. Case is ignored and the upper bound is
    // included ('re:1200/3' passes up to 'RE:1200/3'), a null related document passes, and Ñ has
    // to sort before z, which an order by character code would not give.
    for (const Caso& c :
         {Caso{"II:1", "RE:1200/3", "RE:13", "", false}, Caso{"II:1", "RE:1200/3", "", "", true},
          Caso{"II:1", "re:1200/3", "RE:12", "RE:1200/3", true},
          Caso{"II:1", "1300/1", "RE:13", "", false}, Caso{"II:1", QVariant(), "RE:13", "", true},
          Caso{"RE:5/1", "x", "RE:13", "", true},
          Caso{"II:1", "ÑA", "", "zzzzzzzzzzzzzzzzzzzz", true}}) {
        SCOPED_TRACE(std::string(c.documento) + " " + c.relacionado.toString().toStdString() + " " +
                     c.desde);
        EXPECT_EQ(ConsultaNoConformidades::EnRangoRelacionado(c.documento, c.relacionado, c.desde,
                                                              c.hasta),
                  c.visible);
    }
}

TEST_P(ConsultaNoConformidadesDatos, DocumentQuantitiesByKindOfLink)
{
    for (const char* t : {"LALBARAN"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, Cantidad, Estado) VALUES (50, "
             "'12/1', 9, 'Pendiente')");
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoProveedor, Cantidad) VALUES (77, "
             "2, 30, 12)");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, Cantidad) VALUES (88, 1, 6)");
    Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, Cantidad) VALUES (7, 20, 100)");
    const QStringList campos = ConsultaNoConformidades::Campos();
    const int documento = int(campos.indexOf("NumeroDocumento"));
    const int relacionado = int(campos.indexOf("DocumentoRelacionado"));
    const int cantidad = int(campos.indexOf("CantidadDocumento"));
    // The rows below are cut at this index, so DocumentoRelacionado and CantidadDocumento must
    // stay at the end of Campos(); a field added after them fails here first.
    ASSERT_EQ(relacionado, campos.size() - 2);
    struct Caso {
        const char* documento;
        QVariant relacionado, cantidad;
    };
    // 'II:50,RE:77/2' must read 9 from report 50, not 12 from the receipt line. 'OF:7/21' is well
    // formed but order 7 only has operation 20, and 'RE:77' lacks its line.
    const Caso casos[] = {
        {"II:50", "12/1", 9.0}, {"RE:77/2", {}, 12.0}, {"AL:88/1", {}, 6.0},
        {"OF:7/20", {}, 100.0}, {"OF:7/21", {}, {}},   {"II:xx", {}, {}},
        {"RE:77", {}, {}},      {"Otro", {}, {}},      {"II:50,RE:77/2", "12/1", 9.0},
    };
    QVector<QVector<QVariant>> filas;
    for (const Caso& c : casos) {
        QVector<QVariant> fila(relacionado);
        fila[documento] = QString::fromLatin1(c.documento);
        filas << fila;
    }
    ConsultaNoConformidades::CompletarFilas(Empresa(), filas);
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].documento);
        // Stops before the indexes below could run past a row that was not extended.
        ASSERT_EQ(filas[i].size(), campos.size());
        EXPECT_EQ(filas[i][relacionado].toString(), casos[i].relacionado.toString());
        // Null is compared separately because a null value also converts to 0, which the next
        // check could not tell from a real zero.
        EXPECT_EQ(filas[i][cantidad].isNull(), casos[i].cantidad.isNull());
        EXPECT_DOUBLE_EQ(filas[i][cantidad].toDouble(), casos[i].cantidad.toDouble());
    }
}

INSTANTIATE_FOR_ENGINES(ConsultaNoConformidadesDatos);

} // namespace
