// The pick-form base driven as a user would, on a small pick of its own: marks of documents and
// lines, values typed into the line grid taken at once, a refused value keeping the line in
// edit until it is finished, and "&Cancelar" dropping that edit or waiting for it as the
// window chooses.
#include "core/dialogs/SeleccionLineasDocumento.h"
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/Field.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTableWidget>

#include <optional>

namespace
{
struct LineaPrueba {
    int Documento = 0;
    bool Marcada = false;
    double Cantidad = 0;
    QString Estado;
};

// Two documents; a line's mark marks its document too.
class PickPrueba : public TfSeleccionLineasDocumento
{
public:
    explicit PickPrueba(bool Descartar) : TfSeleccionLineasDocumento(nullptr, QStringLiteral("fPRUEBA"), QStringLiteral("Prueba"))
    {
        CancelarDescartaEdicion = Descartar;
        Completar(QString(), {{QStringLiteral("Número")}, QString()},
                  {{QStringLiteral("Cantidad"), QStringLiteral("Estado")}, QString()}, 1, 2, false);
        MostrarDocumentos();
    }
    QList<int> documentos{10, 20};
    QSet<int> marcados;
    QList<LineaPrueba> lineas{{10, false, 5, "Ofertada"}, {10, false, 2, "Ofertada"}, {20, false, 1, "Ofertada"}};
    std::optional<bool> terminado;

protected:
    QList<TFilaSeleccion> FilasDocumentos() const override
    {
        QList<TFilaSeleccion> filas;
        for (int d : documentos)
            filas.append({d, marcados.contains(d), {QString::number(d)}});
        return filas;
    }
    QList<TFilaSeleccion> FilasLineas(int Documento) const override
    {
        QList<TFilaSeleccion> filas;
        for (int i = 0; i < lineas.size(); ++i)
            if (lineas[i].Documento == Documento)
                filas.append({i, lineas[i].Marcada, {FieldText::FloatToStr(lineas[i].Cantidad), lineas[i].Estado}});
        return filas;
    }
    void MarcarDocumento(int Documento) override
    {
        const bool marcar = !marcados.contains(Documento);
        marcar ? void(marcados.insert(Documento)) : void(marcados.remove(Documento));
        for (LineaPrueba& l : lineas)
            if (l.Documento == Documento)
                l.Marcada = marcar;
    }
    void MarcarLinea(int Indice) override
    {
        lineas[Indice].Marcada = !lineas[Indice].Marcada;
        marcados.insert(lineas[Indice].Documento);
    }
    void CambiarCantidad(int Indice, double Cantidad) override { lineas[Indice].Cantidad = Cantidad; }
    bool CambiarEstado(int Indice, const QString& Estado) override
    {
        if (Estado != QLatin1String("Ofertada") && Estado != QLatin1String("Aceptada"))
            return false;
        lineas[Indice].Estado = Estado;
        return true;
    }
    void TerminarSinModal(bool Aceptado) override { terminado = Aceptado; }
};

class SeleccionLineasDocumento : public ::testing::Test
{
protected:
    void SetUp() override { TMensajeria::Instance().SetSink(&sink); }
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }
    bool Mostrado(const QString& Texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == Texto)
                return true;
        return false;
    }
    static QString Celda(QTableWidget* g, int f, int c) { return g->item(f, c) ? g->item(f, c)->text() : QString(); }
    THeadlessMessageSink sink;
};

TEST_F(SeleccionLineasDocumento, MarcasYValoresTecleados)
{
    PickPrueba w(false);
    ASSERT_EQ(w.DBGrid1->rowCount(), 2);
    ASSERT_EQ(w.DBGrid2->rowCount(), 2);
    EXPECT_EQ(w.DocumentoActual(), 10);
    w.DBGrid1DblClick();
    EXPECT_FALSE(Celda(w.DBGrid1, 0, 0).isEmpty());
    EXPECT_FALSE(Celda(w.DBGrid2, 1, 0).isEmpty());
    // A quantity typed in the grid is taken at once, in the same cell.
    QTableWidgetItem* cantidad = w.DBGrid2->item(0, 1);
    cantidad->setText(FieldText::FloatToStr(7.5));
    EXPECT_DOUBLE_EQ(w.lineas[0].Cantidad, 7.5);
    EXPECT_EQ(w.DBGrid2->item(0, 1), cantidad);
    // Only the quantity and the state take a value.
    EXPECT_TRUE(w.DBGrid2->item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(w.DBGrid2->item(0, 0)->flags() & Qt::ItemIsEditable);
    // A line's mark shows on its document at once.
    w.DBGrid1->setCurrentCell(1, 1);
    ASSERT_EQ(w.DBGrid2->rowCount(), 1);
    w.DBGrid2->setCurrentCell(0, 0);
    w.DBGrid2DblClick();
    EXPECT_FALSE(Celda(w.DBGrid1, 1, 0).isEmpty());
    EXPECT_FALSE(Celda(w.DBGrid2, 0, 0).isEmpty());
    EXPECT_EQ(w.DBGrid1->currentRow(), 1);
}

TEST_F(SeleccionLineasDocumento, UnValorRechazadoRetieneLaLinea)
{
    for (bool descartar : {false, true}) {
        SCOPED_TRACE(descartar);
        sink.Clear();
        PickPrueba w(descartar);
        EXPECT_FALSE(w.EditarCelda(0, 1, QStringLiteral("x")));
        EXPECT_FALSE(w.EditarCelda(0, 2, QStringLiteral("Pendiente")));
        EXPECT_TRUE(Mostrado("¡ El valor \"Pendiente\" de la columna \"Estado\" no es correcto !"));
        EXPECT_EQ(w.lineas[0].Estado, "Ofertada");
        EXPECT_EQ(w.DBGrid2->currentColumn(), 2);
        w.pbConformeClick();
        EXPECT_TRUE(Mostrado("¡Debe finalizar la edición de la linea!"));
        EXPECT_FALSE(w.terminado.has_value());
        // "&Cancelar" drops the edit, or waits for it like "&Conforme".
        sink.Clear();
        w.pbCancelarClick();
        EXPECT_EQ(w.terminado.has_value(), descartar);
        EXPECT_EQ(Mostrado("¡Debe finalizar la edición de la linea!"), !descartar);
        if (!descartar) {
            EXPECT_TRUE(w.EditarCelda(0, 2, QStringLiteral("Aceptada")));
            w.pbConformeClick();
            ASSERT_TRUE(w.terminado.has_value());
            EXPECT_TRUE(*w.terminado);
            EXPECT_EQ(w.lineas[0].Estado, "Aceptada");
        }
    }
}
} // namespace
