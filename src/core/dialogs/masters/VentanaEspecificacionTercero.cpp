/*
 * Drives a record window for specifications keyed by a party (CampoTercero), an article and
 * optional extra keys, with table names, labels, messages and limits taken from m_def. CamposClave
 * fixes the key order, and the header boxes, exit checks, duplicate test and range deletion follow
 * it. Construir builds header, pages and menu before Iniciar. While a key is typed,
 * SalirCampoClave checks it as its box is left, and ComprobarFila repeats the checks on the whole
 * row. The menu's bulk changes go through CambioMasivo, which hands the writing to a service and
 * then reads the table again.
 */
#include "core/dialogs/masters/VentanaEspecificacionTercero.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/CambiosMasivosEspecificacion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Importe.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "core/dialogs/masters/RejillaRangosEspecificacion.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
const QString kArticuloEspecificacion = QStringLiteral("CodigoArticulo");
const QString kNombreTercero = QStringLiteral("NombreTercero");
const QString kDescripcionArticulo = QStringLiteral("DescripcionArticulo");

// Gives the focus back on the next turn of the event loop. The callers run inside an exit event,
// when the focus is still moving, so setting it at once could be undone by that move. Control is
// also the timer's context, so the call is dropped if the control is destroyed first.
void EnfocarEspecificacion(QWidget* Control)
{
    QTimer::singleShot(0, Control, [Control] { Control->setFocus(Qt::OtherFocusReason); });
}

// The last key field is the one the master checks as its key.
QString UltimaClave(const TDefinicionEspecificacionTercero& d)
{
    // Without extra keys the last one is CodigoArticulo; with extras A and B it is B. It must name
    // the same field as the last entry of CamposClave, which ExisteClave replaces with the typed
    // value.
    return d.ClavesExtra.isEmpty() ? kArticuloEspecificacion : d.ClavesExtra.last().Campo;
}

TTipoClave TipoUltimaClave(const TDefinicionEspecificacionTercero& d)
{
    return d.ClavesExtra.isEmpty() ? TTipoClave::Texto : d.ClavesExtra.last().Tipo;
}
} // namespace

// The base class is built before m_def, so its arguments are worked out from Definicion; reading
// m_def in that list would use a member not yet constructed.
TfEspecificacionTercero::TfEspecificacionTercero(const TDefinicionEspecificacionTercero& Definicion, QWidget* parent)
    : TfMaestro(Definicion.Clase, Definicion.Tabla, UltimaClave(Definicion), TipoUltimaClave(Definicion), parent)
    , m_def(Definicion)
{
    Textos = m_def.Textos;
    SetCaption(Textos.Titulo);
    IndiceMaestro.clear();
    // PedirNumero asks through this function and takes a null or blank answer as giving up. Being
    // a replaceable member, it lets the prompts be answered without a dialog.
    PedirValor = [](const QString& Texto, const QString& Defecto) -> QVariant {
        QString respuesta = Defecto;
        MensajePeticion(Texto, respuesta);
        return respuesta;
    };
    // The names are calculated fields, filled by CalcularNombres and with no column behind them.
    // CambioMasivo therefore passes over them when it lists the columns to fill, by testing for
    // fkData.
    Table1->DataSet()->AddField(kNombreTercero, ftString, 40, fkCalculated);
    Table1->DataSet()->AddField(kDescripcionArticulo, ftString, 40, fkCalculated);
    for (const TClaveEspecificacionTercero& c : m_def.ClavesExtra)
        Table1->DataSet()->AddField(c.CampoNombre, ftString, 40, fkCalculated);
    if (!m_def.ClavesExtra.isEmpty())
        CamposClaveCompuesta = CamposClave();
    Table1->DataSet()->OnCalcFields = [this](TDataSet* ds) { CalcularNombres(ds); };
}

// The positions matter: 0 is the party, 1 the article and 2 onwards the extra keys in definition
// order. EditsClave, EditsNombre and the index given to SalirCampoClave use the same numbering, so
// a key added here needs its row in CrearCabecera at the same place.
QStringList TfEspecificacionTercero::CamposClave() const
{
    QStringList campos{m_def.CampoTercero, kArticuloEspecificacion};
    for (const TClaveEspecificacionTercero& c : m_def.ClavesExtra)
        campos << c.Campo;
    return campos;
}

TfEspecificacionTercero::~TfEspecificacionTercero()
{
    // The handler captures this window and reads m_def, so it is detached before the members go; a
    // row recalculated later in the destruction would otherwise run on destroyed data. The ranges
    // table may be null, since it exists only once CrearRangos has run.
    Table1->DataSet()->OnCalcFields = nullptr;
    if (EspecificacionRango)
        EspecificacionRango->OnNewRecord = nullptr;
}

void TfEspecificacionTercero::Construir()
{
    // The layout comes first because CrearCabecera and the code below fetch it back with
    // Cuerpo()->layout() and cast it to QVBoxLayout. Another kind of layout here would break those
    // casts.
    auto* layout = new QVBoxLayout(Cuerpo());
    layout->setContentsMargins(0, 0, 0, 0);
    CrearCabecera();
    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    CrearPaginas(PageControl1);
    // EditCuenta is tested because not every specification has an account box. Its exit check is
    // skipped while browsing and when the focus goes to pbCancelar, so that a wrong account does
    // not stop the user from cancelling.
    if (EditCuenta)
        EditCuenta->OnExit = [this](QObject*) {
            if (Estado() != TEstadoMaestro::Consulta && QApplication::focusWidget() != pbCancelar && !ComprobarCuenta())
                EnfocarEspecificacion(EditCuenta);
        };
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(PageControl1, 1);
    CrearMenu();
    Iniciar();
    if (General)
        PageControl1->SetActivePage(General);
}

// Answers the first column of the first row, or an invalid value when there is no connection, the
// query fails or no row comes back. Callers can't tell these cases apart: a COUNT that failed
// converts to 0 and is taken as "does not exist".
QVariant TfEspecificacionTercero::Primero(const QString& Sql, const QVariantList& Valores)
{
    TSqlConnection* c = Table1->Conexion();
    if (!c)
        return {};
    const TSqlResult r = c->Execute(Sql, Valores);
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0] : QVariant();
}

void TfEspecificacionTercero::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("P1"));
    auto* rejilla = new QGridLayout(panel);
    const auto edit = [&](const QString& nombre, const QString& campo, bool soloLectura) {
        auto* e = new TDBEdit(panel);
        e->SetName(QStringLiteral("Edit") + nombre);
        e->SetDataSource(DataSource1);
        e->SetDataField(campo);
        e->SetReadOnly(soloLectura);
        return e;
    };
    // Each key: its label, its edit, its name beside it, and the search of a double click.
    struct TFilaClave
    {
        QString Campo, Etiqueta, Nombre, Tabla;
        QStringList Busqueda;
    };
    // One entry per key in the order of CamposClave; the loop index becomes both the grid row and
    // the index SalirCampoClave receives. The last member lists the key fields a search fills, in
    // the order of the values it answers.
    QList<TFilaClave> filas{{m_def.CampoTercero, m_def.EtiquetaTercero, kNombreTercero, m_def.TablaTercero,
                             {m_def.CampoTercero}},
                            {kArticuloEspecificacion, QStringLiteral("Código Artículo"), kDescripcionArticulo,
                             QStringLiteral("ARTICULO"), {kArticuloEspecificacion}}};
    for (const TClaveEspecificacionTercero& c : m_def.ClavesExtra)
        filas.append({c.Campo, c.Etiqueta, c.CampoNombre, c.TablaBusqueda, c.CamposBusqueda});
    for (int i = 0; i < filas.size(); ++i) {
        const TFilaClave& f = filas[i];
        TDBEdit* clave = edit(f.Campo, f.Campo, false);
        TDBEdit* nombre = edit(f.Nombre, f.Nombre, true);
        // The name is only shown, so it takes no focus and tabbing goes from one key to the next.
        nombre->setFocusPolicy(Qt::NoFocus);
        EditsClave << clave;
        EditsNombre << nombre;
        rejilla->addWidget(new QLabel(f.Etiqueta, panel), i, 0);
        rejilla->addWidget(clave, i, 1);
        rejilla->addWidget(nombre, i, 2);
        clave->OnExit = [this, i](QObject*) { SalirCampoClave(i); };
        // Copies are captured by the double-click handler because f refers to the local list,
        // which is gone by the time the user clicks.
        const QString tabla = f.Tabla;
        const QStringList campos = f.Busqueda;
        // A search fills the key only while a new specification is typed; a cancelled one
        // changes nothing.
        clave->OnDblClick = [this, tabla, campos](QObject*) {
            if (Estado() != TEstadoMaestro::Insercion)
                return;
            // A search closed without a choice gives an empty list. The state is tested again
            // afterwards because the insertion may have ended while the search was open.
            const QVariantList elegido = BuscarRegistroConFiltro(tabla, 0, {}).toList();
            if (Estado() != TEstadoMaestro::Insercion || elegido.isEmpty())
                return;
            // Values and fields are paired by position up to the shorter list: two fields with one
            // value answered write just the first field.
            for (int k = 0; k < campos.size() && k < elegido.size(); ++k)
                Table1->FieldByName(campos[k])->SetValue(elegido[k]);
        };
    }
    EditCodigoTercero = EditsClave[0];
    EditNombreTercero = EditsNombre[0];
    EditCodigoArticulo = EditsClave[1];
    EditDescripcionArticulo = EditsNombre[1];
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);
}

// PageControl1 must exist already, which holds from CrearPaginas onwards. The ranges hang on the
// specification through the full CamposClave, the same fields EliminarDependientes uses to delete
// them.
void TfEspecificacionTercero::CrearRangos(bool ConObservaciones)
{
    Rango = new TTabSheet(PageControl1, QStringLiteral("Rango"));
    Rango->setObjectName(QStringLiteral("Rango"));
    const TRejillaRangosEspecificacion r = CrearRejillaRangosEspecificacion(
        this, Rango,
        {m_def.TablaRangos, CamposClave(), Table1, DataSource1, ConObservaciones, m_def.ColumnasRango});
    EspecificacionRango = r.Tabla;
    DSEspecificacionRango = r.Fuente;
    DBGrid1 = r.Rejilla;
}

// Raises the first letter and leaves the rest as it is, so "venta" gives "Venta"; used for titles,
// while the questions keep NombrePrecio as defined.
QString TfEspecificacionTercero::Mayuscula(const QString& Texto) const
{
    return Texto.isEmpty() ? Texto : Texto.left(1).toUpper() + Texto.mid(1);
}

void TfEspecificacionTercero::CrearMenu()
{
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const QString precio = Mayuscula(m_def.NombrePrecio);
    const struct
    {
        QString Titulo;
        const char* Operacion;
        const char* Nombre;
        // A bulk change writes; the filter commands only read.
        bool Escribe;
    } entradas[] = {
        {QStringLiteral("&Filtrar Registros..."), "FiltrarRegistros1Click", "FiltrarRegistros2", false},
        {QStringLiteral("&Cancelar Filtros"), "CancelarFiltrosClick", "CancelarFiltros1", false},
        {QStringLiteral("I&nicializar el Valor del Precio de ") + precio, "InicializarPrecioClick", "InicializarPrecio1",
         true},
        {QStringLiteral("Asignar &Valor al Precio de ") + precio, "AsignarPrecioClick", "AsignarPrecio1", true},
        {QStringLiteral("Incremento &Porcentual del Precio de ") + precio, "IncrementoPorcentualPrecioClick",
         "IncrementoPorcentualPrecio1", true},
        {QStringLiteral("Inicializar el Valor de los &Descuentos"), "InicializarDescuentosClick",
         "InicializarDescuentos1", true},
        {QStringLiteral("Asignar Valor a los De&scuentos"), "AsignarDescuentosClick", "AsignarDescuentos1", true}};
    for (const auto& e : entradas) {
        // Discount commands are recognised by the word "Descuentos" in the operation's name, so a
        // new one must contain it to be left out where the definition has no discounts.
        if (!m_def.Descuentos && QByteArray(e.Operacion).contains("Descuentos"))
            continue;
        auto* item = new TMenuItem(this, e.Titulo);
        item->SetName(QString::fromLatin1(e.Nombre));
        // A user who may only read gets no bulk change.
        item->SetEnabled(!e.Escribe || !EscrituraBloqueada());
        // The pointer is to a string literal, which outlives the local table of entries, so the
        // handler may keep it. The operation is looked up by that name at run time: renaming a
        // method without its entry still compiles, but the menu item stops working.
        const char* op = e.Operacion;
        item->OnClick = [this, op](QObject*) { QMetaObject::invokeMethod(this, op, Q_ARG(QObject*, nullptr)); };
        PopupMenu1->Items()->Add(item);
    }
    PopupMenu1->AsignarA(Cuerpo());
}

bool TfEspecificacionTercero::SalirRango() { return GrabarRangoEspecificacion(EspecificacionRango); }

void TfEspecificacionTercero::CalcularNombres(TDataSet* DataSet)
{
    // A party of 0 or an empty article means the key is not typed yet, so its name is null and no
    // query is made. Otherwise each calculated row costs one query per name, which counts when
    // many rows are shown.
    const int tercero = DataSet->FieldByName(m_def.CampoTercero)->AsInteger();
    const QString articulo = DataSet->FieldByName(kArticuloEspecificacion)->AsString();
    DataSet->FieldByName(kNombreTercero)
        ->SetValue(tercero == 0 ? QVariant()
                                : Primero(QStringLiteral("SELECT Nombre FROM %1 WHERE Codigo = ?").arg(m_def.TablaTercero),
                                          {tercero}));
    DataSet->FieldByName(kDescripcionArticulo)
        ->SetValue(articulo.isEmpty() ? QVariant()
                                      : Primero(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {articulo}));
    for (const TClaveEspecificacionTercero& c : m_def.ClavesExtra) {
        // The values are bound by position, so CamposSql must follow the order of the placeholders
        // in the key's Sql. They are read from the row being calculated.
        QVariantList valores;
        for (const QString& campo : c.CamposSql)
            valores << DataSet->FieldByName(campo)->Value();
        DataSet->FieldByName(c.CampoNombre)->SetValue(Primero(c.Sql, valores));
    }
}

// The ranges go with their specification, in the deletion's transaction: when one cannot go,
// the specification stays.
bool TfEspecificacionTercero::EliminarDependientes()
{
    TSqlConnection* conexion = Table1->Conexion();
    QStringList condicion;
    QVariantList valores;
    // The condition covers the whole key, for example the party field = ? AND CodigoArticulo = ?
    // when there are no extras. Leaving a field out would delete the ranges of other
    // specifications too. A missing connection or a failed statement answers false.
    for (const QString& campo : CamposClave()) {
        condicion << campo + QStringLiteral(" = ?");
        valores << Table1->FieldByName(campo)->Value();
    }
    return conexion &&
           conexion
               ->Execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_def.TablaRangos, condicion.join(QStringLiteral(" AND "))),
                         valores)
               .ok;
}

QVariantMap TfEspecificacionTercero::ValoresNuevaFila() const
{
    QVariantMap valores;
    // Zero means that no specification has passed ComprobarFila in this window yet; the new row
    // then starts without a party.
    if (m_ultimoTercero != 0)
        valores.insert(m_def.CampoTercero, m_ultimoTercero);
    return valores;
}

bool TfEspecificacionTercero::ComprobarTercero()
{
    bool ok = false;
    // Text that is not a number leaves ok false, so the query is skipped and the user gets the
    // same warning as for an unknown party.
    const int tercero = Table1->FieldByName(m_def.CampoTercero)->AsString().trimmed().toInt(&ok);
    if (ok && Primero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Codigo = ?").arg(m_def.TablaTercero), {tercero})
                      .toInt() > 0)
        return true;
    MensajeAviso(m_def.NoExisteTercero);
    return false;
}

// The definition may bring its own look-up, which can answer in Codigo a different code from the
// one typed. The default look-up returns the field's text unchanged, so ComprobarArticulo then has
// nothing to rewrite.
bool TfEspecificacionTercero::ExisteArticulo(const QString& Tecleado, QString& Codigo)
{
    if (m_def.ExisteArticulo)
        return m_def.ExisteArticulo(Tecleado, Codigo);
    Codigo = Table1->FieldByName(kArticuloEspecificacion)->AsString();
    return Primero(QStringLiteral("SELECT Codigo FROM ARTICULO WHERE Codigo = ?"), {Tecleado}).isValid();
}

bool TfEspecificacionTercero::ComprobarArticulo()
{
    QString codigo;
    const QString tecleado = Table1->FieldByName(kArticuloEspecificacion)->AsString().trimmed();
    if (ExisteArticulo(tecleado, codigo)) {
        // The field is written only when the code found differs, which avoids a needless change of
        // the row; comparing with the untrimmed field text is deliberate in effect, as the code
        // found replaces exactly what stands there.
        if (codigo != Table1->FieldByName(kArticuloEspecificacion)->AsString())
            Table1->FieldByName(kArticuloEspecificacion)->SetValue(codigo);
        return true;
    }
    MensajeAviso(m_def.NoExisteArticulo);
    return false;
}

// Checks the length alone, not whether the account exists. With DigitosCuentas at 8, "43000001"
// passes and "4300001" is refused. An empty account passes, and so does any length when the
// setting is null or cannot be read.
bool TfEspecificacionTercero::ComprobarCuenta()
{
    const QString cuenta = Table1->FieldByName(m_def.CampoCuenta)->AsString();
    if (cuenta.isEmpty())
        return true;
    const QVariant digitos = Primero(QStringLiteral("SELECT DigitosCuentas FROM PARACONT"), {});
    if (digitos.isNull() || cuenta.size() == digitos.toInt())
        return true;
    MensajeAviso(m_def.CuentaIncorrecta);
    return false;
}

// The checks run from party to article, extra keys and account, and the first refusal stops them,
// so the user sees one message at a time. With the focus on pbCancelar the row passes unchecked,
// and the party to repeat is not updated.
bool TfEspecificacionTercero::ComprobarFila()
{
    if (QApplication::focusWidget() == pbCancelar)
        return true;
    if (!ComprobarTercero() || !ComprobarArticulo())
        return false;
    for (const TClaveEspecificacionTercero& c : m_def.ClavesExtra) {
        const QString aviso = ComprobarClaveExtra(c.Campo);
        if (!aviso.isEmpty()) {
            MensajeAviso(aviso);
            return false;
        }
    }
    if (!m_def.CampoCuenta.isEmpty() && !ComprobarCuenta())
        return false;
    // The next specification starts with this one's party.
    m_ultimoTercero = Table1->FieldByName(m_def.CampoTercero)->AsInteger();
    return true;
}

bool TfEspecificacionTercero::SalirTercero() { return SalirCampoClave(0); }

bool TfEspecificacionTercero::SalirArticulo() { return SalirCampoClave(1); }

// Checks one key as its box is left and answers whether the focus may move on. Party and article
// have their own checks, an extra key goes through its limit and ComprobarClaveExtra, and the last
// key also gets the duplicate test of SalirClave.
bool TfEspecificacionTercero::SalirCampoClave(int Indice)
{
    if (Estado() == TEstadoMaestro::Consulta)
        return true;
    const QStringList campos = CamposClave();
    const QString campo = campos.value(Indice);
    // Index 2 is the first extra key, ClavesExtra[0]; for party and article the pointer stays
    // null, which the tests below rely on.
    const TClaveEspecificacionTercero* extra = Indice >= 2 ? &m_def.ClavesExtra[Indice - 2] : nullptr;
    const QString texto = Table1->FieldByName(campo)->AsString().trimmed();
    // Leaving a key blank drops the whole edit, not just the box, unless it is an extra key with
    // PuedeVacio. Moving to pbCancelar does the same before any check can show a message.
    if (QApplication::focusWidget() == pbCancelar || (texto.isEmpty() && !(extra && extra->PuedeVacio))) {
        Table1->Cancel();
        return false;
    }
    bool correcto = true;
    if (Indice == 0) {
        bool ok = false;
        // Read as 64 bits so that a number too long for an int, such as 3000000000, is still
        // compared with MaximoTercero instead of failing to convert.
        const qlonglong codigo = texto.toLongLong(&ok);
        if (!ok || codigo < 1 || codigo > m_def.MaximoTercero) {
            MensajeAviso(m_def.FueraDeRangoTercero);
            correcto = false;
        } else {
            correcto = ComprobarTercero();
        }
    } else if (Indice == 1) {
        // The party is checked again because the article box can be reached without a valid party;
        // the article is looked up only once the party stands.
        correcto = ComprobarTercero() && ComprobarArticulo();
    } else {
        // Numeric keys must first fit the limits of their type, and only then is the key's own
        // rule asked. A text key has no such limit.
        const QString limite =
            extra->Tipo == TTipoClave::Texto ? QString() : ComprobarLimiteClave(extra->Tipo, Table1->FieldByName(campo)->Value());
        const QString aviso = limite.isEmpty() ? ComprobarClaveExtra(campo) : limite;
        if (!aviso.isEmpty())
            MensajeAviso(aviso);
        correcto = aviso.isEmpty();
    }
    // The last key: a new specification may not repeat an existing one.
    if (correcto && Indice == campos.size() - 1 && Estado() == TEstadoMaestro::Insercion)
        correcto = SalirClave(Table1->FieldByName(campo)->Value());
    // The state is read again because a check may have ended the edit; the focus goes back to the
    // key only while there is still something to correct.
    if (!correcto && Estado() != TEstadoMaestro::Consulta)
        EnfocarEspecificacion(EditsClave.value(Indice));
    return correcto;
}

bool TfEspecificacionTercero::ExisteClave(const QVariant& Valor)
{
    // The fields before the last as they stand, the last as typed.
    const QStringList campos = CamposClave();
    // Looks for a stored row with the same full key. Repeating the article alone is allowed: a
    // duplicate needs the party, the article and the extra keys to match together.
    QStringList condicion;
    QVariantList valores;
    for (const QString& campo : campos) {
        condicion << campo + QStringLiteral(" = ?");
        valores << (campo == campos.last() ? Valor : Table1->FieldByName(campo)->Value());
    }
    return Primero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(m_def.Tabla, condicion.join(QStringLiteral(" AND "))),
                   valores)
               .toLongLong() > 0;
}

void TfEspecificacionTercero::EnfocarClave()
{
    EditCodigoTercero->setFocus(Qt::OtherFocusReason);
}

void TfEspecificacionTercero::AplicarEstadoClave(bool Editable)
{
    for (TDBEdit* edit : EditsClave) {
        edit->SetReadOnly(!Editable);
        // Only the Base colour is changed, and the grey comes from the Button colour of the same
        // palette, so switching back and forth gives the same two looks.
        QPalette paleta = edit->palette();
        paleta.setColor(QPalette::Base, Editable ? QColor(Qt::white) : paleta.color(QPalette::Button));
        edit->setPalette(paleta);
    }
}

// ---------------------------------------------------------------------------------------------
// Bulk changes

bool TfEspecificacionTercero::Confirmar(const QString& Pregunta)
{
    // A user who may only read is asked nothing: no bulk change runs.
    if (EscrituraBloqueada())
        return false;
    // "NO" is the default answer, and anything other than "SI" counts as a refusal.
    QString respuesta;
    return MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}

// Valor is written only when the answer is true, so callers must stop on false. Dots are removed
// after validation as thousands separators: "1.234" is read as 1234.
bool TfEspecificacionTercero::PedirNumero(const QString& Texto, const QString& Defecto, const QString& Titulo,
                                          bool Entero, double& Valor)
{
    const QVariant r = PedirValor(Texto, Defecto);
    const QString texto = r.toString().trimmed();
    if (r.isNull() || texto.isEmpty())
        return false;
    if (Entero ? !EsEnteroValido(texto, Titulo) : !EsNumeroValido(texto, Titulo))
        return false;
    Valor = TextoANumero(QString(texto).remove(QLatin1Char('.')));
    return true;
}

// Runs one bulk change and answers the number of rows changed, 0 when it could not start, or -1
// after showing the reason for a failure. It starts only while browsing, since the table is read
// again afterwards and a pending edit would be in the way.
int TfEspecificacionTercero::CambioMasivo(
    const QString& Titulo, const std::function<int(TCambiosMasivosEspecificacion&, const QString& Condicion)>& Cambio)
{
    if (EscrituraBloqueada() || Estado() != TEstadoMaestro::Consulta || !Table1->Active() || !Table1->Database())
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString campos = CamposClave().join(QLatin1Char(';'));
    // The current row is remembered by its key values, as its position may change with the
    // refresh. The list stays empty for an empty table, and the relocation is then skipped.
    QVariantList actual;
    if (!Table1->IsEmpty())
        for (const QString& campo : CamposClave())
            actual << Table1->FieldByName(campo)->Value();
    QList<TColumnaLista> clavesExtra;
    for (const TClaveEspecificacionTercero& c : m_def.ClavesExtra)
        clavesExtra << TColumnaLista{c.Campo, c.Tipo == TTipoClave::Texto ? QStringLiteral("text") : QStringLiteral("integer")};
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), Titulo, QStringLiteral("Procesando..."));
    TCambiosMasivosEspecificacion servicio(Table1->Database(),
                                           {m_def.Tabla, m_def.CampoTercero, m_def.TablaTercero, m_def.CampoPrecio,
                                            m_def.CampoCuenta, m_def.NoExisteTercero, m_def.NoExisteArticulo,
                                            m_def.CuentaIncorrecta, clavesExtra});
    // What a post of each row would give its empty columns.
    for (int i = 0; i < Table1->FieldCount(); ++i) {
        const TField* f = Table1->Fields(i);
        const QVariant vacio = ValorVacioAlGrabar(f->DataType());
        if (f->FieldKind() == fkData && vacio.isValid())
            servicio.SiNulas << TColumnaSiNula{f->FieldName(), vacio};
    }
    servicio.PuntoControl = PuntoControlMasivo;
    // Called after the common settings and before the change, so a window can add to the service
    // or replace what was set above.
    PrepararCambioMasivo(servicio);
    const int cambiadas = Cambio(servicio, Table1->CalculaRangoFiltro());
    // The service writes to the database directly, so the table is refreshed whatever the result.
    // The bulk changes touch prices and discounts, not keys, so the remembered key still finds its
    // row.
    Table1->Refresh();
    if (!actual.isEmpty())
        Table1->Locate(campos, actual);
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), Titulo, {});
    QApplication::restoreOverrideCursor();
    // Zero rows is a valid result and gives no warning; only a negative count is reported as a
    // failure.
    if (cambiadas >= 0)
        return cambiadas;
    MensajeAviso(QStringLiteral("¡No se ha modificado ninguna especificación! Motivo: ") + servicio.Error);
    return -1;
}

void TfEspecificacionTercero::InicializarPrecioClick(QObject*)
{
    if (!Confirmar(QStringLiteral("¿ Está seguro de inicializar el valor del precio de ") + m_def.NombrePrecio +
                   QLatin1Char('?')))
        return;
    CambioMasivo(QStringLiteral("Inicializando el Precio de ") + Mayuscula(m_def.NombrePrecio),
                 [](TCambiosMasivosEspecificacion& s, const QString& c) { return s.AsignarPrecio(c, 0.0); });
}

void TfEspecificacionTercero::AsignarPrecioClick(QObject*)
{
    if (!Confirmar(QStringLiteral("¿ Está seguro de asignar valor al precio de ") + m_def.NombrePrecio + QLatin1Char('?')))
        return;
    // No default price is offered, so accepting an empty box gives up the change instead of
    // writing zero; writing zero has its own command.
    double precio = 0;
    if (!PedirNumero(QStringLiteral("Introduzca el valor del precio de ") + m_def.NombrePrecio, {},
                     QStringLiteral("Precio"), false, precio))
        return;
    CambioMasivo(QStringLiteral("Asignando valor al Precio de ") + Mayuscula(m_def.NombrePrecio),
                 [precio](TCambiosMasivosEspecificacion& s, const QString& c) { return s.AsignarPrecio(c, precio); });
}

void TfEspecificacionTercero::IncrementoPorcentualPrecioClick(QObject*)
{
    if (!Confirmar(QStringLiteral("¿ Está seguro de incrementar el valor del precio de ") + m_def.NombrePrecio +
                   QLatin1Char('?')))
        return;
    double porcentaje = 0, decimales = 0;
    if (!PedirNumero(QStringLiteral("Introduzca el porcentaje a incrementar el precio de ") + m_def.NombrePrecio, {},
                     QStringLiteral("Porcentaje"), false, porcentaje) ||
        !PedirNumero(QStringLiteral("Introduzca el número de decimales de precisión: "), QStringLiteral("0"),
                     QStringLiteral("Número de Decimales de Precisión"), true, decimales))
        return;
    // The percentage is turned into a TImporte once, before the change. The decimals come back as
    // a double because PedirNumero serves both kinds of number, but they were validated as an
    // integer, so int() loses nothing.
    const TImporte incremento = TImporte::DeDouble(porcentaje);
    CambioMasivo(QStringLiteral("Incrementando el Precio de ") + Mayuscula(m_def.NombrePrecio),
                 [incremento, decimales](TCambiosMasivosEspecificacion& s, const QString& c) {
                     return s.IncrementarPrecio(c, incremento, int(decimales));
                 });
}

void TfEspecificacionTercero::InicializarDescuentosClick(QObject*)
{
    if (!Confirmar(QStringLiteral("¿ Está seguro de inicializar el valor de los tres descuentos de linea?")))
        return;
    CambioMasivo(QStringLiteral("Inicializando los Descuentos"), [](TCambiosMasivosEspecificacion& s, const QString& c) {
        return s.AsignarDescuentos(c, {0.0, 0.0, 0.0});
    });
}

void TfEspecificacionTercero::AsignarDescuentosClick(QObject*)
{
    if (!Confirmar(QStringLiteral("¿ Está seguro de asignar valor a los tres descuentos de linea?")))
        return;
    std::array<double, 3> d = {0, 0, 0};
    // The three values are collected before anything is written: giving up at the second prompt
    // leaves the discounts as they were. The prompts count from 1 and the array from 0.
    for (int i = 0; i < 3; ++i)
        if (!PedirNumero(QStringLiteral("Introduzca el valor del Dto Linea %1").arg(i + 1), QStringLiteral("0"),
                         QStringLiteral("Descuento Linea %1").arg(i + 1), false, d[std::size_t(i)]))
            return;
    CambioMasivo(QStringLiteral("Asignando valor a los Descuentos"),
                 [d](TCambiosMasivosEspecificacion& s, const QString& c) { return s.AsignarDescuentos(c, d); });
}

void TfEspecificacionTercero::CancelarFiltrosClick(QObject*)
{
    // Both the user's filter and the table's own are emptied, and the refresh comes last so that
    // the rows are read without them. Bulk changes take their condition from the table, so
    // afterwards they are no longer narrowed by these filters.
    Table1->SetFiltroUsuario({});
    Table1->SetFilter({});
    Table1->SetFiltered(false);
    Table1->Refresh();
}
