#pragma once
// What the supplier-quote window runs for its import and specification buttons, with the
// questions they ask: the request import ("Importar Solicitud de Oferta"), the production import
// ("Importar datos desde producción") and the specifications from the quote's lines ("Generar
// Especificaciones"). The window checks first that its quote table has no filter and that no
// line is being edited; it refreshes itself after an import that answers Ok.

#include "purchasing/orders/EspecificacionesOfertaP.h"
#include "purchasing/orders/ImportacionOfertaP.h"

#include <functional>

class TForm;
class TXOQDatabase;

struct TEntornoComandosOfertaP
{
    TXOQDatabase* Database = nullptr; // the session's when null
    // The request pick form for a supplier: the chosen lines. Unset: TfOPROISOL, created by its
    // class name and shown modally.
    std::function<QList<TLineaSeleccionOfP>(int Proveedor)> ElegirSolicitudes;
    // The record search over a table with a filter; null when cancelled. Unset: the program's.
    std::function<QVariant(const QString& Tabla, const QString& Filtro)> Buscar;
    // The list of work-order units: the rows chosen. Unset: the framework's list editor in
    // multiple selection.
    std::function<QList<TUnidadOrdenOfP>(const QString& Titulo, const QList<TUnidadOrdenOfP>& Unidades)> ElegirUnidades;
};

// The environment the commands use (tests replace its parts).
TEntornoComandosOfertaP& EntornoComandosOfertaP();

// The request import into the quote shown (NumeroOferta; 0 when there is none) or a new one:
// asks whether to create a new quote, its series when the parameters use them, the pick form
// (preset with the quote's supplier), the reception and validity dates, and whether to cancel a
// late quote. Not Ok with an empty Error when the user stopped it; the reason was shown when
// nothing was written.
TResultadoImportacionOfP ImportarSolicitudesOfertaP(int NumeroOferta);
// The production import: an external routing operation, or commercial / external units of
// open work orders, into the quote shown or a new one.
TResultadoImportacionOfP ImportarProduccionOfertaP(int NumeroOferta);
// The specification of the quote's supplier for the current line's article (with a range per
// marked line) opened in the supplier-article master: an existing one is shown unchanged; a
// new one is left for the user to accept there, its ranges written with it, or dropped with it
// on cancel. An operation goes to production's supplier-operation master when it is there.
// Answers the master window opened (null when none).
TForm* GenerarEspecificacionesOfertaP(int NumeroOferta, int LineaActual, const QList<int>& LineasMarcadas);
