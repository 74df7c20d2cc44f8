/*
 * Shows the rows of EFECTIVO in an editable grid and ties each movement's kind to what its other
 * columns may hold. Leaving a column or saving the row goes through ValidarFila, which also fills
 * in values (the rate, the full kind, a ticket's customer) before the row is judged. After a save,
 * an advance is handled in a deferred step that asks for the company, marks the description, posts
 * the entry and prints the card. That mark, "(E:" at the start of the description, is the shared
 * state: it later stops deletion and changes to the posted data. The till module m_tpv may be
 * null, so the steps that need it test it first.
 */
#include "pos/windows/TfPUNTMOVI.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "pos/ServicioCobrosTPV.h"
#include "pos/TMDPuntoVenta.h"
#include "pos/windows/TfPUQRLANT.h"
#include "pos/windows/TfPUQRLCOB.h"

#include <QTimer>

namespace
{

// These three kinds are named because the code branches on them: they decide which table the third
// party comes from, which document columns open and which card is printed. They are compared with
// the trimmed text of Tipo, case included.
const QString kTipoAnticipo = QStringLiteral("Anticipo");
const QString kTipoCobro = QStringLiteral("Cobro");
const QString kTipoPago = QStringLiteral("Pago");
// The mark a posted advance carries in front of its description.
const QString kMarcaEmpresa = QStringLiteral("(E:");

// LUMoneda, NombreAgente and NombreClienteProveedor are not columns of EFECTIVO: the constructor
// adds them to the dataset under these same names, so a name changed here must change there too.
QList<TColumnaMaestro> ColumnasMovimientos()
{
    return {{QStringLiteral("Contador"), QStringLiteral("Contador")},
            {QStringLiteral("Fecha"), QStringLiteral("Fecha")},
            {QStringLiteral("Hora"), QStringLiteral("Hora")},
            // Checked by the row checks, after a kind typed by its letter is completed.
            {QStringLiteral("Tipo"), QStringLiteral("Tipo"), TfPUNTMOVI::Tipos()},
            {QStringLiteral("Importe"), QStringLiteral("Importe")},
            // The currency is chosen by its description; its code is what the row keeps.
            {QStringLiteral("LUMoneda"), QStringLiteral("Moneda")},
            {QStringLiteral("Cambio"), QStringLiteral("Cambio")},
            {QStringLiteral("Descripcion"), QStringLiteral("Descripción")},
            {QStringLiteral("CodigoAgente"), QStringLiteral("Agente")},
            {QStringLiteral("NombreAgente"), QStringLiteral("Nombre Agente"), {}, false, true},
            {QStringLiteral("NumeroEfecto"), QStringLiteral("Nº Efecto")},
            {QStringLiteral("NumeroOrden"), QStringLiteral("NºOrden")},
            {QStringLiteral("CodigoClienteProveedor"), QStringLiteral("Cliente/Proveedor")},
            {QStringLiteral("NombreClienteProveedor"), QStringLiteral("Nombre Cliente/Proveedor"), {}, false, true}};
}

// A kind typed as its first letter, in either case.
QString TipoMovimientoCompleto(const QString& Tipo)
{
    // "c" gives "Cobro" and "P" gives "Pago"; a letter that starts no kind comes back as typed,
    // and ValidarFila then rejects it. Longer or empty text is returned untouched.
    if (Tipo.trimmed().size() != 1)
        return Tipo;
    for (const QString& t : TfPUNTMOVI::Tipos())
        if (t.startsWith(Tipo.trimmed(), Qt::CaseInsensitive))
            return t;
    return Tipo;
}

// Null while there is no main window, so callers test it before use.
TXOQDatabase* BaseDatosMovimientos()
{
    return fGENEINIC ? fGENEINIC->Database : nullptr;
}

} // namespace

// The order matters here: the added fields and the handlers are in place before Iniciar, and the
// code after it still tests whether the table is open.
TfPUNTMOVI::TfPUNTMOVI(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfPUNTMOVI"), QStringLiteral("EFECTIVO"), QStringLiteral("Contador"),
                       TTipoClave::Entero9, ColumnasMovimientos(), parent)
{
    Textos.Titulo = QStringLiteral("Introducción de Movimientos de Caja");
    SetCaption(Textos.Titulo);
    SetName(QStringLiteral("fPUNTMOVI"));
    AvisarListasForzadas = true;
    IndiceMaestro = QStringLiteral("Contador");
    // A till module already registered is shared, so its settings and state are the ones in use.
    // Otherwise the window makes its own and keeps it in m_tpvPropio; m_tpv just points at
    // whichever it is, and stays null when there is no database either.
    m_tpv = qobject_cast<TMDPuntoVenta*>(TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDPuntoVenta")));
    if (!m_tpv && BaseDatosMovimientos()) {
        m_tpvPropio = std::make_unique<TMDPuntoVenta>(BaseDatosMovimientos());
        // ModuloDatosCreate is called by hand on a module made here, before m_tpv is set and used.
        m_tpvPropio->ModuloDatosCreate();
        m_tpv = m_tpvPropio.get();
    }
    Monedas = new TXOQTable(this);
    Monedas->SetName(QStringLiteral("Monedas"));
    Monedas->SetTableName(QStringLiteral("MONEDA"));
    // The lookup field pairs the row's CodigoMoneda with Codigo in MONEDA and shows Descripcion,
    // so choosing a description changes the code that is stored.
    TField* moneda = Table1->DataSet()->AddField(QStringLiteral("LUMoneda"), ftString, 40, fkLookup);
    moneda->LookupDataSet = Monedas->DataSet();
    moneda->KeyFields = QStringLiteral("CodigoMoneda");
    moneda->LookupKeyFields = QStringLiteral("Codigo");
    moneda->LookupResultField = QStringLiteral("Descripcion");
    for (const char* campo : {"NombreAgente", "NombreClienteProveedor"})
        Table1->DataSet()->AddField(QString::fromLatin1(campo), ftString, 40, fkCalculated);
    Table1->DataSet()->OnCalcFields = [this](TDataSet* ds) { CalcularCampos(ds); };
    // The advance handling follows the framework's own work after a post.
    auto despues = Table1->DataSet()->AfterPost;
    // The handler already installed is captured by value and called first; replacing it without
    // that call would lose the framework's own step.
    Table1->DataSet()->AfterPost = [this, despues](TDataSet* ds) {
        if (despues)
            despues(ds);
        DespuesDeGrabarMovimiento(ds);
    };
    // A null field means that the row as a whole changed, for instance on moving to another
    // record. Edits of a single field are left out, since ValidarFila reapplies the column locks
    // when the kind changes.
    DataSource1->OnDataChange = [this](TDataSource*, TField* Campo) {
        if (!Campo)
            AplicarEditabilidad();
    };
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { CeldaDobleClick(i.column()); });
    PopupMenu1 = new TPopupMenu(this);
    Imprimir1 = new TMenuItem(PopupMenu1, QStringLiteral("Imprimir"));
    Imprimir1->SetName(QStringLiteral("Imprimir1"));
    Imprimir1->OnClick = [this](QObject* s) { Imprimir1Click(s); };
    PopupMenu1->Items()->Add(Imprimir1);
    // The state of the item is worked out each time the menu opens, because rows may have been
    // added or removed since.
    PopupMenu1->OnPopup = [this](QObject*) { Imprimir1->SetEnabled(Table1->Active() && !Table1->IsEmpty()); };
    PopupMenu1->AsignarA(DBGrid1);
    Iniciar();
    // The window opens on the last row instead of the first.
    if (Table1->Active())
        Table1->Last();
    AplicarEditabilidad();
}

TfPUNTMOVI::~TfPUNTMOVI()
{
    // The data source belongs to the base class and outlives this part of the object. Its handler
    // captures this, so it is removed before the members it reaches are gone.
    DataSource1->OnDataChange = nullptr;
}

QStringList TfPUNTMOVI::Tipos()
{
    // One list serves as the choices of the column, the source for completing a typed letter and
    // the final check of the kind. The six initials differ (C, I, P, R, S, A); if a new kind
    // repeated one, the earlier entry would win when a single letter is typed.
    return {kTipoCobro, QStringLiteral("Imposición"), kTipoPago, QStringLiteral("Retirada"), QStringLiteral("Saldo"), kTipoAnticipo};
}

const QString& TfPUNTMOVI::AvisoAnticipoContabilizado()
{
    // The text is kept in a static so that a reference can be returned; the refusal to modify and
    // the refusal to delete both use it.
    static const QString aviso = QStringLiteral("El anticipo está contabilizado: no se puede modificar ni eliminar.");
    return aviso;
}

QString TfPUNTMOVI::Nombre(const QString& Tabla, const QVariant& Codigo, const QString& Campo) const
{
    // Tabla and Campo are joined into the statement as text, so they must be fixed names from the
    // code, as they are in the calls here; the code itself travels as a parameter. A null code, no
    // connection, a failed query or no matching row all give an empty string.
    TSqlConnection* c = Table1->Conexion();
    if (!c || Codigo.isNull())
        return {};
    const TSqlResult r =
        c->Execute(QStringLiteral("SELECT ") + Campo + QStringLiteral(" FROM ") + Tabla + QStringLiteral(" WHERE Codigo = ?"),
                   {Codigo.toInt()});
    return r.ok && !r.rows.isEmpty() ? TextoValor(r.rows[0][0]) : QString();
}

void TfPUNTMOVI::CalcularCampos(TDataSet* ds)
{
    // This runs for the rows the dataset calculates and costs up to two queries for each, one for
    // the third party and one for the agent.
    const QString tipo = ds->FieldByName(QStringLiteral("Tipo"))->AsString().trimmed();
    const QVariant tercero = ds->FieldByName(QStringLiteral("CodigoClienteProveedor"))->Value();
    // The same number means a customer or a supplier depending on the kind: 12 is looked up in
    // CLIENTE for a collection or an advance and in PROVEEDR for a payment. The other kinds have
    // no third party and show a blank name.
    ds->FieldByName(QStringLiteral("NombreClienteProveedor"))
        ->SetValue(tipo == kTipoCobro || tipo == kTipoAnticipo ? Nombre(QStringLiteral("CLIENTE"), tercero)
                   : tipo == kTipoPago                     ? Nombre(QStringLiteral("PROVEEDR"), tercero)
                                                       : QString());
    ds->FieldByName(QStringLiteral("NombreAgente"))
        ->SetValue(Nombre(QStringLiteral("AGENTE"), ds->FieldByName(QStringLiteral("CodigoAgente"))->Value()));
}

QVariantMap TfPUNTMOVI::ValoresNuevaFila() const
{
    const QDateTime ahora = QDateTime::currentDateTime();
    const int moneda = ModuloDatos ? ModuloDatos->ParamGeneral(QStringLiteral("CodigoMonedaBase")).toInt() : 0;
    // The rate stays at 1 when the base currency has no row or cannot be read, so a new row does
    // not start with a zero rate.
    double cambio = 1;
    if (TSqlConnection* c = Table1->Conexion()) {
        const TSqlResult r = c->Execute(QStringLiteral("SELECT Cambio FROM MONEDA WHERE Codigo = ?"), {moneda});
        if (r.ok && !r.rows.isEmpty())
            cambio = r.rows[0][0].toDouble();
    }
    // Date and time live in two fields. Fecha carries midnight, while Hora carries the time on 30
    // December 1899, the zero day of Delphi date values, with milliseconds dropped: 15:20:07.431
    // is kept as 15:20:07 on that day. Without the till module the agent starts as 0, which
    // ValidarFila looks up like any other code.
    return {{QStringLiteral("Tipo"), QStringLiteral("Retirada")},
            {QStringLiteral("CodigoAgente"), m_tpv ? m_tpv->CodigoAgenteTickets : 0},
            {QStringLiteral("Fecha"), QDateTime(ahora.date(), QTime())},
            {QStringLiteral("Hora"), QDateTime(QDate(1899, 12, 30), QTime(ahora.time().hour(), ahora.time().minute(),
                                                                          ahora.time().second()))},
            {QStringLiteral("CodigoMoneda"), moneda},
            {QStringLiteral("Cambio"), cambio}};
}

void TfPUNTMOVI::AplicarEditabilidad()
{
    // ReadOnly belongs to the whole grid column and not to a cell, so it has to be set again
    // whenever the current row or its kind changes. With the table closed the kind is empty and
    // both document columns are locked.
    const QString tipo = Table1->Active() ? Table1->FieldByName(QStringLiteral("Tipo"))->AsString().trimmed() : QString();
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i) {
        // Columns are recognised by field name, so their position in the grid does not matter.
        const QString campo = DBGrid1->Columns[i]->FieldName;
        // An advance refers to a ticket and has no order number, so it opens NumeroEfecto but
        // leaves NumeroOrden locked; collections and payments open both.
        if (campo == QLatin1String("NumeroEfecto"))
            DBGrid1->Columns[i]->ReadOnly = !(tipo == kTipoAnticipo || tipo == kTipoCobro || tipo == kTipoPago);
        else if (campo == QLatin1String("NumeroOrden"))
            DBGrid1->Columns[i]->ReadOnly = !(tipo == kTipoCobro || tipo == kTipoPago);
    }
}

bool TfPUNTMOVI::ValidarFila(const QString& Columna)
{
    // Outside an edit or insert there is nothing to check, and the assignments below need a row
    // that is being edited.
    if (!Table1->Active() || Table1->State() == dsBrowse)
        return true;
    // An empty Columna asks for the whole row. The date and time checks below run in that case
    // alone, while most of the others also run when their own column is left.
    const bool fila = Columna.isEmpty();
    const auto para = [&](const char* campo) { return fila || Columna.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0; };
    const auto campo = [&](const char* nombre) { return Table1->FieldByName(QString::fromLatin1(nombre)); };
    bool bien = true;
    // 1. The rate of the currency.
    if (Columna == QLatin1String("LUMoneda") || (fila && campo("Cambio")->AsFloat() == 0)) {
        // Leaving the currency column replaces the rate with that of the chosen currency. On a
        // whole-row check the rate is fetched just when it is 0, so a rate typed by hand, say
        // 1.25, survives the save.
        const QString cambio = Nombre(QStringLiteral("MONEDA"), campo("CodigoMoneda")->Value(), QStringLiteral("Cambio"));
        if (!cambio.isEmpty())
            campo("Cambio")->SetValue(cambio.toDouble());
    }
    // 2. The kind, completed from its first letter; the document columns follow it.
    if (para("Tipo")) {
        const QString tipo = campo("Tipo")->AsString();
        const QString completo = TipoMovimientoCompleto(tipo);
        if (completo != tipo)
            campo("Tipo")->SetValue(completo);
        // The kind may just have changed, so the document columns are opened or locked before the
        // user moves on to them.
        AplicarEditabilidad();
    }
    // The kind is read after its completion, so a typed "p" already counts as "Pago" in the checks
    // that follow.
    const QString tipo = campo("Tipo")->AsString().trimmed();
    if (fila && campo("Fecha")->IsNull()) {
        MensajeAviso(QStringLiteral("La fecha introducida no es válida"));
        bien = false;
    }
    if (fila && campo("Hora")->IsNull()) {
        MensajeAviso(QStringLiteral("La hora introducida no es válida"));
        bien = false;
    }
    // An agent is required: unlike the third party below, code 0 is not let through and must exist
    // in AGENTE. Without ModuloDatos the check fails.
    if (para("CodigoAgente") && !(ModuloDatos && ModuloDatos->ExisteRegistroSinTabla(
                                                    QStringLiteral("AGENTE"), QString::number(campo("CodigoAgente")->AsInteger())))) {
        MensajeAviso(QStringLiteral("El código de agente introducido no es válido"));
        bien = false;
    }
    // For an advance the document number is that of a ticket in ALBARAN, and the ticket's customer
    // overwrites whatever was typed. This has to come before the third-party check, so that a
    // whole-row check tests the ticket's customer and not the old one.
    if (para("NumeroEfecto") && tipo == kTipoAnticipo) {
        TSqlConnection* c = Table1->Conexion();
        const TSqlResult r = c ? c->Execute(QStringLiteral("SELECT CodigoCliente FROM ALBARAN WHERE NumeroAlbaran = ?"),
                                            {campo("NumeroEfecto")->AsInteger()})
                               : TSqlResult {};
        if (!r.ok || r.rows.isEmpty()) {
            MensajeAviso(QStringLiteral("¡No existe el Ticket (o Albarán)!"));
            bien = false;
        } else {
            campo("CodigoClienteProveedor")->SetValue(r.rows[0][0]);
        }
    }
    if (para("CodigoClienteProveedor")) {
        const int tercero = campo("CodigoClienteProveedor")->AsInteger();
        const auto existe = [&](const QString& Tabla) {
            return ModuloDatos && ModuloDatos->ExisteRegistroSinTabla(Tabla, QString::number(tercero));
        };
        // A kind without a third party drops the code instead of reporting it: a "Saldo" row with
        // customer 12 is saved with the column empty. For the other kinds 0 stands for no third
        // party and is accepted.
        if (tipo != kTipoCobro && tipo != kTipoPago && tipo != kTipoAnticipo) {
            campo("CodigoClienteProveedor")->Clear();
        } else if (tipo == kTipoPago) {
            if (tercero != 0 && !existe(QStringLiteral("PROVEEDR"))) {
                MensajeAviso(QStringLiteral("El código de proveedor introducido no es válido"));
                bien = false;
            }
        } else if (tercero != 0 && !existe(QStringLiteral("CLIENTE"))) {
            MensajeAviso(QStringLiteral("El código de cliente introducido no es válido"));
            bien = false;
        }
    }
    // An unknown kind is reported last, after the other checks have given their own warnings.
    if (para("Tipo") && !Tipos().contains(tipo)) {
        ValorNoAceptado(QStringLiteral("Tipo"), tipo);
        bien = false;
    }
    return bien;
}

// A posted advance's entry stands for its amount, rate, date, kind, ticket and customer, and
// for the company its description names.
bool TfPUNTMOVI::AnticipoContabilizadoModificado()
{
    // A row being inserted has no journal entry yet, so just edits of saved rows are compared.
    if (Table1->State() != dsEdit)
        return false;
    TSqlConnection* c = Table1->Conexion();
    // The comparison is made against the row stored in the database, because the dataset's fields
    // already hold the edited values.
    const TSqlResult r =
        c ? c->Execute(QStringLiteral("SELECT Descripcion, Importe, Cambio, Fecha, Tipo, NumeroEfecto, "
                                      "CodigoClienteProveedor FROM EFECTIVO WHERE Contador = ?"),
                       {Table1->FieldByName(QStringLiteral("Contador"))->Value()})
          : TSqlResult {};
    if (!r.ok || r.rows.isEmpty())
        return false;
    const auto& g = r.rows[0];
    const QString descripcion = TextoValor(g[0]);
    if (!descripcion.startsWith(kMarcaEmpresa))
        return false;
    // The mark runs up to and including the first closing bracket: "(E:3) Señal" gives "(E:3)".
    // The description must still start with it, but the text after it may be reworded.
    const QString marca = descripcion.left(descripcion.indexOf(QLatin1Char(')')) + 1);
    const auto campo = [&](const char* n) { return Table1->FieldByName(QString::fromLatin1(n)); };
    // Time, agent and order number are not compared, so they can still be changed on a posted
    // advance. A stored null date equals an empty date in the field, since both become an invalid
    // QDate.
    return !campo("Descripcion")->AsString().startsWith(marca) || campo("Importe")->AsFloat() != g[1].toDouble() ||
           campo("Cambio")->AsFloat() != g[2].toDouble() ||
           campo("Fecha")->AsDateTime().date() != (g[3].isNull() ? QDate() : SqlDateTimeArgument(g[3]).date()) ||
           campo("Tipo")->AsString().trimmed() != TextoValorRecortado(g[4]) ||
           campo("NumeroEfecto")->AsInteger() != g[5].toInt() ||
           campo("CodigoClienteProveedor")->AsInteger() != g[6].toInt();
}

bool TfPUNTMOVI::ComprobarFila()
{
    // Validation goes first because it can alter the row, completing the kind or taking the
    // ticket's customer; the comparison with the posted data must see those final values.
    if (!ValidarFila(QString()))
        return false;
    if (AnticipoContabilizadoModificado()) {
        MensajeAviso(AvisoAnticipoContabilizado());
        return false;
    }
    return true;
}

QString TfPUNTMOVI::MotivoNoEliminar()
{
    // The mark in the description of the current row is enough to refuse; any other reason is left
    // to the base class.
    if (Table1->Active() && !Table1->IsEmpty() &&
        Table1->FieldByName(QStringLiteral("Descripcion"))->AsString().startsWith(kMarcaEmpresa))
        return AvisoAnticipoContabilizado();
    return TfMaestroRejilla::MotivoNoEliminar();
}

void TfPUNTMOVI::DespuesDeGrabarMovimiento(TDataSet* DataSet)
{
    // Without a till module or a cash account in its parameters, an advance is saved as a plain
    // movement: no company is asked for and no card is printed.
    if (DataSet->FieldByName(QStringLiteral("Tipo"))->AsString().trimmed() != kTipoAnticipo || !m_tpv ||
        TextoValorRecortado(m_tpv->Parametro(QStringLiteral("CodigoCuentaCaja"))).isEmpty())
        return;
    // Counter and state are copied now, since by the time the deferred step runs the cursor may be
    // on another row and EstadoAnterior may have changed.
    const int contador = DataSet->FieldByName(QStringLiteral("Contador"))->AsInteger();
    const bool nuevo = EstadoAnterior == dsInsert;
    // After the save's own transaction: the company is asked and the posting runs in one of its own.
    QTimer::singleShot(0, this, [this, contador, nuevo] { TratarAnticipo(contador, nuevo); });
}

void TfPUNTMOVI::TratarAnticipo(int Contador, bool Nuevo)
{
    TSqlConnection* c = Table1->Conexion();
    if (!c)
        return;
    // Just a new advance asks for a company and is posted; one that was edited goes straight to
    // its card.
    if (Nuevo) {
        MensajeInformacion(QStringLiteral("Pulse Aceptar para escoger la empresa contable"));
        const QString empresa = BuscarRegistroTabla(QStringLiteral("EMPRESA"), 0).trimmed();
        // The movement is read by its counter and not from the grid's current row, which the user
        // may have left.
        const TSqlResult r =
            c->Execute(QStringLiteral("SELECT Descripcion, Fecha, NumeroEfecto FROM EFECTIVO WHERE Contador = ?"), {Contador});
        if (!empresa.isEmpty() && r.ok && !r.rows.isEmpty()) {
            // The mark goes in front and the result is cut to the column's width, so a long
            // description loses its end and not the mark: company 3 and "Señal" give "(E:3)
            // Señal".
            const QString descripcion =
                c->CutToColumnWidth(QStringLiteral("EFECTIVO"), QStringLiteral("Descripcion"),
                                    kMarcaEmpresa + empresa + QStringLiteral(") ") + TextoValor(r.rows[0][0]));
            // The mark is saved first, and posting goes ahead when that succeeds, so a posted
            // advance is one the window recognises as locked. The direct UPDATE bypasses the
            // dataset, so AfterPost does not fire again for this change.
            if (c->Execute(QStringLiteral("UPDATE EFECTIVO SET Descripcion = ? WHERE Contador = ?"), {descripcion, Contador}).ok) {
                m_tpv->ContabilizarEfecto(kTipoAnticipo, QString::number(Contador), SqlDateTimeArgument(r.rows[0][1]),
                                          m_tpv->CuentaCajaTicket,
                                          QStringLiteral("N.Alb: ") + TextoValor(r.rows[0][2]));
                // The grid is reloaded when it is just browsing; if the user has already started
                // another edit, it is left alone.
                if (Table1->State() == dsBrowse)
                    Table1->Refresh();
            }
        }
    }
    // The card is printed even when no company was chosen and nothing was posted.
    ImprimirTarjetaAnticipo(Contador);
}

void TfPUNTMOVI::ImprimirTarjetaAnticipo(int Contador)
{
    // Reading by counter lets the deferred step and the menu share this method, wherever the
    // grid's cursor stands.
    TSqlConnection* c = Table1->Conexion();
    const TSqlResult r = c ? c->Execute(QStringLiteral("SELECT Tipo, CodigoClienteProveedor, NumeroEfecto FROM EFECTIVO "
                                                       "WHERE Contador = ?"),
                                        {Contador})
                           : TSqlResult {};
    if (!r.ok || r.rows.isEmpty())
        return;
    // The connection is not null here: without one the result has no rows and the method has
    // already returned. The amount is passed as 0 when there is no till module.
    TfPUQRLANT tarjeta(*c, {Contador, TextoValorRecortado(r.rows[0][0]), r.rows[0][1].toInt(), r.rows[0][2].toInt(),
                            m_tpv ? m_tpv->ImporteEfectivo(Contador, false) : 0});
    tarjeta.Imprimir();
}

void TfPUNTMOVI::CeldaDobleClick(int Columna)
{
    if (!Table1->Active() || EsColumnaDeClave(Columna))
        return;
    // Editing starts before the column is looked at, so a double click on a column without a
    // search still opens the row for editing. A row already being edited or inserted goes on as it
    // is.
    if (Estado() == TEstadoMaestro::Consulta) {
        if (Table1->IsEmpty())
            return;
        Table1->Edit();
    }
    const QString campo = CampoColumna(Columna);
    const QString tipo = Table1->FieldByName(QStringLiteral("Tipo"))->AsString().trimmed();
    // The customer of an advance has no search, because ValidarFila takes it from the ticket.
    const QString tabla = campo == QLatin1String("CodigoAgente") ? QStringLiteral("AGENTE")
                          : campo != QLatin1String("CodigoClienteProveedor") ? QString()
                          : tipo == kTipoCobro                               ? QStringLiteral("CLIENTE")
                          : tipo == kTipoPago                                ? QStringLiteral("PROVEEDR")
                                                                             : QString();
    if (tabla.isEmpty())
        return;
    // A cancelled search leaves the field as it was, with the row still in edit.
    const QString codigo = BuscarRegistroTabla(tabla, 0).trimmed();
    if (!codigo.isEmpty())
        Table1->FieldByName(campo)->SetValue(codigo.toInt());
}

void TfPUNTMOVI::Imprimir1Click(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty() || !m_tpv)
        return;
    // The values needed for the receipt are taken from the current row before anything is printed.
    const int contador = Table1->FieldByName(QStringLiteral("Contador"))->AsInteger();
    const QString tipo = Table1->FieldByName(QStringLiteral("Tipo"))->AsString().trimmed();
    // The receipt is issued for any kind of movement; a card follows for collections, payments and
    // advances.
    m_tpv->ListarCobroOPago(contador);
    if (tipo == kTipoCobro || tipo == kTipoPago) {
        const int documento = Table1->FieldByName(QStringLiteral("NumeroEfecto"))->AsInteger();
        const int tercero = Table1->FieldByName(QStringLiteral("CodigoClienteProveedor"))->AsInteger();
        // The document's pending as the collections window counts it: a supplier's invoice by
        // its supplier, a customer invoice's bills in its accounting company's books.
        double pendiente = 0;
        if (TXOQDatabase* db = BaseDatosMovimientos())
            pendiente = TServicioCobrosTPV(db, m_tpv).PendienteDocumento(tipo, tercero, documento);
        // The last figure is the movement's amount plus what is still pending on the document: 40
        // collected with 60 pending passes 100. Without a database the pending part counts as 0.
        TfPUQRLCOB tarjeta(m_tpv->Conexion(),
                           {contador, tipo, tercero, documento, m_tpv->ImporteEfectivo(contador, false) + pendiente});
        tarjeta.Imprimir();
    } else if (tipo == kTipoAnticipo) {
        ImprimirTarjetaAnticipo(contador);
    }
}
