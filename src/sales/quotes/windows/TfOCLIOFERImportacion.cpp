// The quote window's text import: the record exchange reads the file ("OFERTAS.TXT") and
// stores its rows while the window checks each line by the quote line rules; the quotes' own
// figures follow, and everything goes in one transaction, so that a file with a row refused
// leaves no quote, line or figure behind.
#include "sales/quotes/windows/TfOCLIOFER.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/ImportacionTexto.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "sales/orders/EcotasasPedido.h"
#include "sales/quotes/LineasOferta.h"
#include "sales/quotes/TMDOfertas.h"

void TfOCLIOFER::pbImportarClick(QObject*)
{
    if (!ModuloDatos)
        return;
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea()) {
        MensajeAviso(QStringLiteral("¡Debe grabar o cancelar la edición antes de realizar este proceso!"));
        return;
    }
    const int actual = OfertaActual();
    bool guardado = false;
    QString error;
    {
        // The totals are not worked out for every row stored.
        const auto zoom = ZoomDuranteImportacion();
        try {
            guardado = EnTransaccion(BaseDatosPrograma(), [&] { return ImportarTexto(error); });
        } catch (const std::exception& e) {
            guardado = false;
            error = QString::fromUtf8(e.what());
        }
    }
    const QList<int> ofertas = m_ofertasImportadas;
    m_ofertasImportadas.clear();
    m_ofertaImportada = 0;
    Table1->Refresh();
    // On the last quote imported, or back where the window was.
    const int mostrar = guardado && !ofertas.isEmpty() ? ofertas.last() : actual;
    if (mostrar != 0)
        Table1->Locate(QStringLiteral("NumeroOferta"), mostrar);
    ReabrirLineas(LineaActual());
    if (!guardado && !error.isEmpty())
        MensajeAviso(QStringLiteral("¡No se ha importado ninguna oferta! Motivo: ") + error);
}

bool TfOCLIOFER::ImportarTexto(QString& Error)
{
    m_ofertaImportada = 0;
    m_ofertasImportadas.clear();
    m_filasImportadas = 0;
    m_filaImportando.clear();
    m_falloImportacion.clear();
    // A header row opens the quote its following line rows belong to; a refused one leaves
    // them without quote, so that they are refused too instead of joining another quote.
    TEventosImportacion cabeceras(
        Table1->DataSet(), [this](TDataSet* ds) { AntesDeGrabarCabeceraImportada(ds); },
        [this](TDataSet* ds) {
            m_ofertaImportada = ds->FieldByName(QStringLiteral("NumeroOferta"))->AsInteger();
            m_ofertasImportadas << m_ofertaImportada;
            m_filaImportando.clear();
            ++m_filasImportadas;
        },
        true);
    // A line row passes the line checks and is then stored as the checks left it by the
    // dataset itself; the window's own line save is out of the way meanwhile.
    TEventosImportacion lineas(
        Table2->DataSet(), [this](TDataSet* ds) { AntesDeGrabarLineaImportada(ds); },
        [this](TDataSet*) {
            m_filaImportando.clear();
            ++m_filasImportadas;
        },
        false);
    const QString fichero = ModuloDatos->ImportarRegistros(Table1->DataSet(), Table2->DataSet(),
                                                           QStringLiteral("OFERTAS.TXT"));
    AnotarFilaRechazada();
    // Cancelled, unreadable or empty: the record exchange said why, when there is a why.
    const int filas = fichero.isEmpty() ? 0 : FilasDatosImportacion(fichero);
    if (filas <= 0)
        return false;
    if (m_filasImportadas != filas) {
        Error = !m_falloImportacion.isEmpty()
                    ? m_falloImportacion
                    : QStringLiteral("%1 de los %2 registros del fichero no han podido grabarse.")
                          .arg(filas - m_filasImportadas)
                          .arg(filas);
        return false;
    }
    // Each stored quote's state, eco-tax lines, carriage and weight follow its lines, inside
    // this same transaction.
    for (int numero : m_ofertasImportadas)
        if (!m_lineas->FigurasCabecera(numero, true, Error)) {
            Error = QStringLiteral("Oferta %1: ").arg(numero) + Error;
            return false;
        }
    return true;
}

void TfOCLIOFER::AnotarFilaRechazada()
{
    if (!m_filaImportando.isEmpty() && m_falloImportacion.isEmpty())
        m_falloImportacion = m_filaImportando + QStringLiteral("no ha podido grabarse.");
    m_filaImportando.clear();
}

void TfOCLIOFER::AntesDeGrabarCabeceraImportada(TDataSet* DataSet)
{
    AnotarFilaRechazada();
    m_ofertaImportada = 0;
    m_filaImportando =
        QStringLiteral("Oferta %1: ").arg(DataSet->FieldByName(QStringLiteral("NumeroOferta"))->AsInteger());
}

void TfOCLIOFER::AntesDeGrabarLineaImportada(TDataSet* DataSet)
{
    AnotarFilaRechazada();
    const int linea = DataSet->FieldByName(QStringLiteral("Linea"))->AsInteger();
    const QString fila = QStringLiteral("Oferta %1, línea %2: ")
                             .arg(DataSet->FieldByName(QStringLiteral("NumeroOferta"))->AsInteger())
                             .arg(linea);
    m_filaImportando = fila;
    const auto rechazar = [&](const QString& Motivo) {
        if (m_falloImportacion.isEmpty())
            m_falloImportacion = fila + Motivo;
        m_filaImportando.clear();
        throw EDatabaseError(fila + Motivo);
    };
    if (m_ofertaImportada == 0)
        rechazar(QStringLiteral("la línea no sigue a la cabecera de una oferta grabada del fichero."));
    DataSet->FieldByName(QStringLiteral("NumeroOferta"))->SetValue(m_ofertaImportada);
    if (linea < 1)
        rechazar(QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !").arg(kUltimaLineaEntrada));
    // The eco-tax lines are the quote's own and are made again with its figures.
    if (linea > kUltimaLineaEntrada)
        return;
    QVariantMap valores = ValoresRegistro(DataSet);
    const QVariantMap leidos = valores;
    TEstadoLineaOferta estado;
    estado.EsImportacion = true;
    const TComprobacionLineaOferta c =
        m_lineas->ComprobarLinea(m_lineas->LeerCabecera(m_ofertaImportada), valores, estado);
    if (!c.Valida())
        rechazar(c.Errores.join(QLatin1Char(' ')));
    // The checks resolve the customer's own article code and complete what the line rules set.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (leidos.value(it.key()) != it.value())
            if (TField* f = DataSet->FindField(it.key()); f && f->FieldKind() == fkData)
                f->SetValue(it.value());
}
