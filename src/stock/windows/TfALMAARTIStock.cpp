// The article window's stock pages by lot, version, location and warehouse. Each page asks the
// stock module only while it is shown.
#include "platform/base/Reloj.h"
#include "stock/windows/TfALMAARTI.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/dataset/ADOQuery.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "stock/ReglasArticulo.h"
#include "stock/TMDAlmacen.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>

namespace
{
// Gives two decimals and grouped thousands, so 1234.5 reads like 1,234.50 and zero still shows its
// decimals. The quantity columns of the three read-only tables below use it, which keeps their
// figures aligned.
QString CantidadConMiles(double v)
{
    return FieldText::FormatFloat(QStringLiteral("#,##0.00"), v);
}

// The number of titles fixes the number of columns, and it is set first because Qt applies header
// labels just to columns that exist. The parent owns the table; the caller still has to add it to
// a layout.
QTableWidget* NuevaTablaLectura(QWidget* Padre, const QString& Nombre, const QStringList& Titulos)
{
    auto* t = new QTableWidget(Padre);
    t->setObjectName(Nombre);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setColumnCount(int(Titulos.size()));
    t->setHorizontalHeaderLabels(Titulos);
    t->verticalHeader()->hide();
    return t;
}

// Numero affects the alignment alone, so the text must come already formatted. The item has no
// owner until the caller hands it to setItem, which takes it over and deletes any item it
// replaces.
QTableWidgetItem* Celda(const QString& Texto, bool Numero)
{
    auto* i = new QTableWidgetItem(Texto);
    if (Numero)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}
} // namespace

// DBGridAlmacenes must exist already, as the menu is attached to it at the end.
void TfALMAARTI::CrearMenuAlmacenes()
{
    {
        MenuAlmacenes = new TPopupMenu(this);
        MenuAlmacenes->setObjectName(QStringLiteral("MenuAlmacenes"));
        auto* item = new TMenuItem(MenuAlmacenes, QStringLiteral("&Ver Detalle de Lotes en el Almacén"));
        item->SetName(QStringLiteral("VerDetalleLotesAlmacen"));
        item->OnClick = [this](QObject*) { VerDetalleLotesAlmacenClick(); };
        MenuAlmacenes->Items()->Add(item);
        DBGridAlmacenes->SetPopupMenu(MenuAlmacenes);
    }
}

void TfALMAARTI::CrearPaginaLotes()
{
    {
        QFormLayout* lotes = NuevaPagina(QStringLiteral("PaginaLotes"), QStringLiteral("Lotes/N.Serie"));
        NuevosEdits(lotes, {{"ControlNumerosSerie", "Control de Números de Serie"},
                            {"DiasCaducidad", "Días de Caducidad"}});
        // Created closed: CargarLotes fills it later, and uses this pointer to know whether the
        // page was built.
        MovLoteQuery = new TADOQuery(this);
        MovLoteQuery->setObjectName(QStringLiteral("MovLoteQuery"));
        // The entry location and the real expiry of each lot, from its movements.
        MovLoteQuery->AddField(QStringLiteral("UbicacionLote"), ftString, 20, fkCalculated);
        MovLoteQuery->AddField(QStringLiteral("FechaCaducidadReal"), ftDateTime, 0, fkCalculated);
        // Runs for the rows as the dataset calculates them and asks the stock module twice per
        // row, so a long list of lots costs many calls. The query must return CodigoArticulo and
        // NumeroLote, which identify the lot here.
        MovLoteQuery->OnCalcFields = [this](TDataSet* ds) {
            const QString articulo = ds->FieldByName(QStringLiteral("CodigoArticulo"))->AsString();
            const QString lote = ds->FieldByName(QStringLiteral("NumeroLote"))->AsString();
            // Receives a movement number that UbicacionLote hands back; it is not needed for
            // display, while IntroducirUbicacionClick uses it to detect lots without an entry.
            int numero = 0;
            TMDAlmacen& a = ModuloAlmacen();
            ds->FieldByName(QStringLiteral("UbicacionLote"))->SetValue(a.UbicacionLote(articulo, lote, numero));
            // 30 December 1899 is day zero of the usual date-time format and stands for no date.
            // That day, an earlier one or an invalid date leaves the field empty, while 1 March
            // 2030 is stored as that day at midnight.
            const QDate caducidad = a.FechaCaducidadLote(articulo, lote);
            ds->FieldByName(QStringLiteral("FechaCaducidadReal"))
                ->SetValue(caducidad.isValid() && caducidad > QDate(1899, 12, 30)
                               ? QVariant(QDateTime(caducidad, QTime(0, 0)))
                               : QVariant());
        };
        auto* ds = new TXOQDataSource(this);
        ds->setObjectName(QStringLiteral("DSMovLote"));
        ds->SetDataSet(MovLoteQuery);
        DBGridLotes = new TXOQDBGrid(Cuerpo());
        DBGridLotes->setObjectName(QStringLiteral("DBGridLotes"));
        // NumeroLote has to stay first, because CargarLotes changes the title of column 0 between
        // lot and serial number. Two of these columns show the calculated fields added above.
        for (const auto& [campo, titulo] :
             {std::pair{"NumeroLote", "Número Lote/Serie"}, std::pair{"Fecha", "Fecha"},
              std::pair{"Hora", "Hora"}, std::pair{"FechaCaducidadReal", "Caducidad"},
              std::pair{"StockLote", "Existencias"}, std::pair{"UbicacionLote", "Ubicación"}}) {
            TColumn* c = DBGridLotes->Columns.Add();
            c->FieldName = QString::fromLatin1(campo);
            c->Title.Caption = QString::fromUtf8(titulo);
        }
        DBGridLotes->SetDataSource(ds);
        DBGridLotes->SetReadOnly(true);
        lotes->addRow(DBGridLotes);
        MenuLotes = new TPopupMenu(this);
        MenuLotes->setObjectName(QStringLiteral("MenuLotes"));
        VerLotesStockNegativo = new TMenuItem(MenuLotes, QStringLiteral("Ver Lotes con Stock Negativo"));
        VerLotesStockNegativo->SetName(QStringLiteral("VerLotesStockNegativo"));
        // The mark is flipped before loading because CargarLotes reads it to decide whether lots
        // with negative stock are included.
        VerLotesStockNegativo->OnClick = [this](QObject*) {
            VerLotesStockNegativo->SetChecked(!VerLotesStockNegativo->Checked());
            CargarLotes();
        };
        MenuLotes->Items()->Add(VerLotesStockNegativo);
        auto* ubicacion = new TMenuItem(MenuLotes, QStringLiteral("&Introducir la Ubicación"));
        ubicacion->SetName(QStringLiteral("IntroducirUbicacion"));
        ubicacion->OnClick = [this](QObject*) { IntroducirUbicacionClick(); };
        MenuLotes->Items()->Add(ubicacion);
        DBGridLotes->SetPopupMenu(MenuLotes);
    }
}

// The page is created by the caller, which passes its layout; the layout must already be set on a
// widget, as that widget becomes the parent of the table.
void TfALMAARTI::CrearPaginaVersiones(QFormLayout* Versiones)
{
    StringGrid1 = NuevaTablaLectura(Versiones->parentWidget(), QStringLiteral("StringGrid1"),
                                    {QStringLiteral("Versión"), QStringLiteral("Existencias")});
    Versiones->addRow(StringGrid1);
}

void TfALMAARTI::CrearPaginaAlmacenLote()
{
    {
        QFormLayout* pagina = NuevaPagina(QStringLiteral("PaginaAlmacenLote"), QStringLiteral("Alm./Lote"));
        // These three columns are fixed. CargarStockAlmacenLote adds one per lot from index 3
        // onwards, so another fixed column here means moving that offset too.
        DBGAlmacenLote = NuevaTablaLectura(pagina->parentWidget(), QStringLiteral("DBGAlmacenLote"),
                                           {QStringLiteral("Alm."), QStringLiteral("Nombre"),
                                            QStringLiteral("Stock Alm.")});
        // Takes the background from the tooltip colour of the current palette, so the tint follows
        // the theme instead of being a fixed colour.
        QPalette paleta = DBGAlmacenLote->palette();
        paleta.setColor(QPalette::Base, paleta.color(QPalette::ToolTipBase));
        DBGAlmacenLote->setPalette(paleta);
        pagina->addRow(DBGAlmacenLote);
    }
}

void TfALMAARTI::CrearPaginaUbicaciones()
{
    // The parameters are read once, when the page is built; a later change to them does not alter
    // the columns of a window already open.
    const TParametrosAlmacen& p = ModuloAlmacen().Parametros();
    {
        QFormLayout* pagina = NuevaPagina(QStringLiteral("PaginaUbicaciones"), QStringLiteral("Ubicaciones"));
        DBGridUbicaciones = NuevaTablaLectura(
            pagina->parentWidget(), QStringLiteral("DBGridUbicaciones"),
            {QStringLiteral("Almacén"), QStringLiteral("Nombre Almacén"), QStringLiteral("Versión"),
             QStringLiteral("Ubicación"), QStringLiteral("Número Lote/Serie"), QStringLiteral("Existencias")});
        // Columns of what the stock parameters do not control stay hidden.
        DBGridUbicaciones->setColumnHidden(0, !EsSI(p.ControlAlmacenes));
        // Hiding a column does not renumber the rest, so CargarUbicaciones fills all six whatever
        // the parameters say. Location and stock, columns 3 and 5, are never hidden.
        DBGridUbicaciones->setColumnHidden(1, !EsSI(p.ControlAlmacenes));
        DBGridUbicaciones->setColumnHidden(2, !EsSI(p.ControlVersion));
        DBGridUbicaciones->setColumnHidden(4, !EsSI(p.ControlNumeroLote));
        pagina->addRow(DBGridUbicaciones);
    }
}

void TfALMAARTI::CargarPaginaActual()
{
    // Pages are told apart by object name, not by position or caption, since CargarLotes changes a
    // caption. A page not named here loads nothing, and the loaders for hidden pages are not
    // called.
    const QString pagina = PaginaActual();
    if (pagina == QLatin1String("PaginaLotes"))
        CargarLotes();
    else if (pagina == QLatin1String("PaginaVersiones"))
        CargarVersiones();
    else if (pagina == QLatin1String("PaginaUbicaciones"))
        CargarUbicaciones();
    else if (pagina == QLatin1String("PaginaAlmacenLote"))
        CargarStockAlmacenLote();
}

void TfALMAARTI::CargarLotes()
{
    if (!MovLoteQuery)
        return;
    // Without an active, non-empty article table the field is not read and the page falls back to
    // its lot wording.
    const bool serie = Table1->Active() && !Table1->IsEmpty() &&
                       Table1->FieldByName(QStringLiteral("ControlNumerosSerie"))->AsString() == QLatin1String("SI");
    if (QWidget* w = PageControl1->findChild<QWidget*>(QStringLiteral("PaginaLotes")))
        PageControl1->setTabText(PageControl1->indexOf(w), serie ? QStringLiteral("Números Serie")
                                                                 : QStringLiteral("Lotes"));
    // Relies on NumeroLote being the first column added in CrearPaginaLotes; the layout call
    // afterwards lets the grid take up the new title.
    DBGridLotes->Columns.Items(0)->Title.Caption = serie ? QStringLiteral("Número Serie") : QStringLiteral("Lote");
    DBGridLotes->LayoutChanged();
    const QString codigo = Codigo();
    TMDAlmacen& a = ModuloAlmacen();
    // The parameters combine the date of the last inventory as of today, today itself and the mark
    // of the menu option. An empty code is passed on as it is, unlike in the other three loaders.
    a.CargarDatosMovLote(MovLoteQuery, codigo,
                         ParametrosLotesArticulo(a.FechaUltimoInventario(codigo, Reloj::Hoy()),
                                                 Reloj::Hoy(), VerLotesStockNegativo->Checked()));
}

void TfALMAARTI::IntroducirUbicacionClick(QObject*)
{
    // The lot is taken from the current row, so a query that was never opened or has no rows must
    // stop here.
    if (!MovLoteQuery || !MovLoteQuery->Active() || MovLoteQuery->IsEmpty())
        return;
    const QString codigo = Codigo();
    const QString lote = MovLoteQuery->FieldByName(QStringLiteral("NumeroLote"))->AsString();
    TMDAlmacen& a = ModuloAlmacen();
    int numero = 0;
    QString ubicacion = a.UbicacionLote(codigo, lote, numero);
    // A movement number still at 0 means that no entry was found for the lot, so there is no
    // movement whose location could be changed.
    if (numero == 0) {
        MensajeAviso(QStringLiteral("¡El Número de Lote/Serie no tiene movimiento de entrada!"));
        return;
    }
    // The request starts from the location the lot has now, and the same variable is then passed
    // to the change.
    MensajePeticion(QStringLiteral("Introduzca la Ubicación para el Número de Lote/Serie ") + lote +
                        QStringLiteral(":"),
                    ubicacion);
    QString error;
    // On failure the reason comes back in error and is shown as it is; the list is not reloaded,
    // as there is no new location to show.
    if (!CambiarUbicacionLote(a, codigo, lote, ubicacion, error)) {
        MensajeAviso(error);
        return;
    }
    // The location column is a calculated field, so the lots are loaded again for it to be asked
    // anew.
    CargarLotes();
}

void TfALMAARTI::VerDetalleLotesAlmacenClick(QObject*)
{
    if (!Almacen || !Almacen->Active() || Almacen->IsEmpty())
        return;
    // The detail is for the warehouse on the current row of the grid, combined with the article on
    // screen.
    const QString almacen = Almacen->FieldByName(QStringLiteral("CodigoAlmacen"))->AsString();
    TMDAlmacen& a = ModuloAlmacen();
    QString lista = a.ListaNumerosLote(almacen, Codigo(), QString(), 0, QString());
    // The list arrives separated by semicolons and is handed over separated by vertical bars. In
    // the definition below the semicolon separates the field descriptions, and their count must
    // agree with NumeroCampos.
    lista.replace(QLatin1Char(';'), QLatin1Char('|'));
    a.MantenimientoLista(QStringLiteral("Titulo=Detalle de Lotes en el Almacén ") + almacen +
                             QStringLiteral("\r\nNumeroCampos=3\r\nDefinicionCampos=NumeroLote,ftString,20;"
                                            "Cantidad,ftFloat,0;FechaCaducidad,ftDateTime,0\r\n"
                                            "Modo=Consulta\r\n"),
                         lista);
}

void TfALMAARTI::CargarVersiones()
{
    if (!StringGrid1)
        return;
    const QString codigo = Codigo();
    // The code is tested first, so the OtrasVersiones field is not read when there is no article.
    const QList<TFilaVersion> filas =
        codigo.isEmpty() ? QList<TFilaVersion>()
                         : StockVersionesArticulo(ModuloAlmacen(), codigo,
                                                  Table1->FieldByName(QStringLiteral("OtrasVersiones"))->AsString());
    // Removes the cells but keeps the headers; without it, rows skipped below would go on showing
    // the previous article's figures.
    StringGrid1->clearContents();
    // At least one row is kept: no versions gives one blank row, and three versions give three.
    StringGrid1->setRowCount(std::max<int>(1, int(filas.size())));
    for (int i = 0; i < filas.size(); ++i) {
        // An empty entry keeps its place as a blank row, so row i always corresponds to entry i.
        if (filas[i].Vacia)
            continue;
        StringGrid1->setItem(i, 0, Celda(filas[i].Version, false));
        StringGrid1->setItem(i, 1, Celda(CantidadConMiles(filas[i].Existencias), true));
    }
}

void TfALMAARTI::CargarUbicaciones()
{
    if (!DBGridUbicaciones)
        return;
    const QString codigo = Codigo();
    const QList<TFilaUbicacion> filas =
        codigo.isEmpty() ? QList<TFilaUbicacion>() : UbicacionesArticulo(ModuloAlmacen(), codigo);
    DBGridUbicaciones->clearContents();
    // With no article or no locations the table is left with no rows at all, unlike the versions
    // table.
    DBGridUbicaciones->setRowCount(int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        const TFilaUbicacion& f = filas[i];
        int c = 0;
        // The texts must follow the order of the headings in CrearPaginaUbicaciones. They take
        // columns 0 to 4, which leaves c at 5 for the quantity after the loop.
        for (const QString& texto : {f.CodigoAlmacen, f.NombreAlmacen, f.Version, f.Ubicacion, f.NumeroLote})
            DBGridUbicaciones->setItem(i, c++, Celda(texto, false));
        DBGridUbicaciones->setItem(i, c, Celda(CantidadConMiles(f.Existencias), true));
    }
}

void TfALMAARTI::CargarStockAlmacenLote()
{
    if (!DBGAlmacenLote)
        return;
    const QString codigo = Codigo();
    const TStockAlmacenLote t =
        codigo.isEmpty() ? TStockAlmacenLote() : StockAlmacenLoteArticulo(ModuloAlmacen(), codigo);
    DBGAlmacenLote->clearContents();
    // Two lots give five columns, with the lots at 3 and 4. Clearing the contents does not touch
    // the headers, so it is this count that drops the lot columns left over from an article with
    // more lots.
    DBGAlmacenLote->setColumnCount(3 + int(t.Lotes.size()));
    for (int l = 0; l < t.Lotes.size(); ++l) {
        DBGAlmacenLote->setHorizontalHeaderItem(3 + l, new QTableWidgetItem(t.Lotes[l]));
        DBGAlmacenLote->setColumnWidth(3 + l, 64);
    }
    DBGAlmacenLote->setRowCount(int(t.Filas.size()));
    for (int i = 0; i < t.Filas.size(); ++i) {
        const TStockAlmacenLote::TFila& f = t.Filas[i];
        DBGAlmacenLote->setItem(i, 0, Celda(f.Codigo, false));
        DBGAlmacenLote->setItem(i, 1, Celda(f.Nombre, false));
        DBGAlmacenLote->setItem(i, 2, Celda(CantidadConMiles(f.StockAlmacen), true));
        // StockLotes runs parallel to Lotes: entry l of each row belongs under the header set at
        // column 3 + l. With lots L1 and L2, the second quantity of a row goes to column 4, under
        // L2.
        for (int l = 0; l < f.StockLotes.size(); ++l)
            DBGAlmacenLote->setItem(i, 3 + l, Celda(CantidadConMiles(f.StockLotes[l]), true));
    }
}
