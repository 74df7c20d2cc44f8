// The road-transport document query driven as a real widget over both engines: pending and
// sent documents by their identifier, the documents, origins and destinations of their lines,
// the channel names, and the typed dates bound as a whole-day range.
#include "TfFACTCFACFixture.h"

#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENEFILT.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/RegistroFacturas.h"
#include "sales/invoices/TfFACTCDCA.h"

#include <QCheckBox>
#include <QLineEdit>

// Writes four documents and their lines but keeps no window: the window already runs its query
// when built, so each test creates its own once the rows exist.
class ConsultaDuzu : public ConsultaVentasTest
{
protected:
    void SetUp() override
    {
        ConsultaVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"DUZU", "LDECA"})
            Tabla(QString::fromLatin1(t));
        // An empty Id means pending and a filled one sent. Document 1 carries a time of day, which
        // the test of typed dates depends on.
        Ejecutar("INSERT INTO DUZU (NumeroDocumento, Id, FechaTransporte, CanalNotificacion, NombreTransportista) "
                 "VALUES (1, '', '2026-03-01 15:30:00', '0', 'Trans Uno'), (2, 'X1', '2026-03-02 00:00:00', '2', ''), "
                 "(4, '', '2026-03-04 00:00:00', '1', '')");
        // Id is not given here, and the document must still count as pending. Its date, far from
        // the others, shows that no date limit applies on opening, and its channel is one without
        // a name.
        Ejecutar("INSERT INTO DUZU (NumeroDocumento, FechaTransporte, CanalNotificacion) "
                 "VALUES (3, '1995-01-01 00:00:00', '3')");
        // Document 1 has note 16 before 15 and Bilbao twice, so the joined texts have to be sorted
        // and free of repeats. Documents 2 and 3 have no lines.
        Ejecutar("INSERT INTO LDECA (NumeroDocumento, TipoDocumentoAux, NumeroDocumentoAux, LugarOrigenEnvio, "
                 "LugarDestinoEnvio) VALUES (1, 'Albaran', 16, 'Bilbao', 'Madrid'), "
                 "(1, 'Compras', 7, 'Vitoria', 'Madrid'), (1, 'Albaran', 15, 'Bilbao', 'Madrid'), "
                 "(4, 'Consignacion', 3, 'Eibar', 'Irun')");
    }

    // Reads the rows the view shows, translating each to its row in the query, because a filter
    // can leave the two numbered differently. The values are sorted as text, so the tests compare
    // which documents appear and not their order.
    static QStringList Columna(TfFACTCDCA& w, const QString& campo)
    {
        QStringList v;
        for (int f = 0; f < w.Vista->rowCount(); ++f)
            v << w.Qry->Valor(w.Vista->FilaFuente(f), campo).toString();
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_P(ConsultaDuzu, OpensOnThePendingDocumentsOfEveryDate)
{
    RegistrarFacturas();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfFACTCDCA"));
    TfFACTCDCA w;
    EXPECT_EQ(w.Caption(), "Consulta de documentos DuZU");
    // Read without pressing Aplicar: the window opens with its pending documents already loaded.
    EXPECT_EQ(Columna(w, "NumeroDocumento"), QStringList({"1", "3", "4"}));
    w.Enviados->setChecked(true);
    w.pbAplicarClick();
    EXPECT_EQ(Columna(w, "NumeroDocumento"), QStringList({"1", "2", "3", "4"}));
    w.Pendientes->setChecked(false);
    w.pbAplicarClick();
    EXPECT_EQ(Columna(w, "NumeroDocumento"), QStringList({"2"}));
    w.Enviados->setChecked(false);
    w.pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("Debe indicar al menos una Situación"));
    // The refused search leaves the rows of the previous one in place.
    EXPECT_EQ(Columna(w, "NumeroDocumento"), QStringList({"2"}));
}

TEST_P(ConsultaDuzu, LineDocumentsOriginsDestinationsAndChannels)
{
    TfFACTCDCA w;
    w.Enviados->setChecked(true);
    w.pbAplicarClick();
    QMap<QString, QStringList> filas;
    // Keyed by document number, so the order in which the query returns the rows does not matter.
    for (int f = 0; f < w.Qry->Filas(); ++f)
        filas[w.Qry->Valor(f, "NumeroDocumento").toString()] =
            QStringList{w.Qry->Valor(f, "DocumentoAux").toString(), w.Qry->Valor(f, "Origen").toString(),
                        w.Qry->Valor(f, "Destino").toString(), w.Qry->Valor(f, "CanalNotificacionVal").toString()};
    // The lines of type Compras appear as Ped, and places shared by several lines are named once.
    EXPECT_EQ(filas["1"], QStringList({"Alb 15, Alb 16, Ped 7", "Bilbao, Vitoria", "Madrid", "Email"}));
    EXPECT_EQ(filas["4"], QStringList({"Csg 3", "Eibar", "Irun", "SMS"}));
    EXPECT_EQ(filas["2"], QStringList({"", "", "", "WhatsApp"}));
    EXPECT_EQ(filas["3"].value(3), "");
}

TEST_P(ConsultaDuzu, TypedDatesAreBoundAndCoverTheWholeDay)
{
    TfFACTCDCA w;
    // The same day at both ends. Document 1 is dated 15:30, so an upper limit at midnight on 1
    // March would leave it out.
    w.EditDesdeFTransporte->setText("01/03/2026");
    w.EditHastaFTransporte->setText("01/03/2026");
    w.pbAplicarClick();
    EXPECT_EQ(Columna(w, "NumeroDocumento"), QStringList({"1"}));
    // A text that is no date is refused before any statement.
    w.EditHastaFTransporte->setText("01/03'OR 1");
    w.pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡La fecha de Hasta Fecha Transporte es incorrecta!"));
    EXPECT_EQ(Columna(w, "NumeroDocumento"), QStringList({"1"}));
}

TEST_P(ConsultaDuzu, ValueFiltersWorkOnTheRowsShown)
{
    TfFACTCDCA w;
    // The filter takes its field and value from the current cell, so one has to be selected first.
    w.DBGrid1->setCurrentIndex(w.Vista->index(0, 0));
    const QString primero = w.Vista->data(w.Vista->index(0, 0), Qt::EditRole).toString();
    w.FiltrarRegistrosporValor(TFiltroValor::Igual);
    EXPECT_EQ(Columna(w, "NumeroDocumento"), QStringList({primero}));
    w.CancelarFiltros1Click();
    // Cancelling brings back the three pending documents.
    EXPECT_EQ(w.Vista->rowCount(), 3);
    // Without the entry window's class the access does nothing.
    w.DBGrid1->setCurrentIndex(w.Vista->index(0, 0));
    EXPECT_EQ(w.pbAccederA_DocumentoClick(), nullptr);
}

// "&Filtrar Registros..." narrows the rows shown without running the query again.
TEST_P(ConsultaDuzu, FilterDialogOnTheRowsShown)
{
    TfFACTCDCA w;
    ASSERT_EQ(Columna(w, "NumeroDocumento"), QStringList({"1", "3", "4"}));
    // Removed from the table after the window loaded its rows. Document 4 still appears after
    // filtering and after cancelling, which it could not do if either ran the query again.
    Ejecutar("DELETE FROM DUZU WHERE NumeroDocumento = 4");
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        EXPECT_EQ(f->NombreTabla, "FFACTCDCA");
        f->MemoFiltros->SetText("(NumeroDocumento >= '3')");
        f->pbAplicar->click();
    });
    w.FiltrarRegistros1Click();
    EXPECT_EQ(Columna(w, "NumeroDocumento"), QStringList({"3", "4"}));
    w.CancelarFiltros1Click();
    EXPECT_EQ(Columna(w, "NumeroDocumento"), QStringList({"1", "3", "4"}));
    // The dialog must not stay registered for the next test.
    delete TRegistroClases::Instance().Instancia("TfGENEFILT").data();
}

INSTANTIATE_FOR_ENGINES(ConsultaDuzu);
