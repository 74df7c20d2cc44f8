#include "core/shell/framework/TeclasEstandar.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/DictadoMarco.h"
#include "core/shell/framework/EventosAplicacion.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasProceso.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/DBGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>
#include <memory>

quint16 UltimaTeclaPulsada = 0;
bool EnterComoTabulador = true;
bool EscapePulsado = false;

namespace
{
constexpr int kLongitudMaximaRegistro = 10000;

Qt::KeyboardModifiers Modificadores(Qt::KeyboardModifiers shift)
{
    return shift & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
}

bool EsCampoReal(const TField* campo)
{
    if (!campo)
        return false;
    switch (campo->DataType()) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return true;
    default:
        return false;
    }
}

bool EsEdicion(TDataSetState estado)
{
    return estado == dsEdit || estado == dsInsert || estado == dsSetKey;
}

// The next control of the window in tab order, as Tab would choose it.
void MoverFocoSiguiente(QWidget* desde)
{
    if (!desde)
        return;
    QWidget* ventana = desde->window();
    for (QWidget* w = desde->nextInFocusChain(); w && w != desde; w = w->nextInFocusChain()) {
        if (w->window() == ventana && w->isVisibleTo(ventana) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

TDataSet* DataSetDeFuente(QObject* fuente)
{
    auto* ds = qobject_cast<TDataSource*>(fuente);
    return ds ? ds->DataSet() : nullptr;
}

QSet<QPair<const QObject*, QByteArray>>& OperacionesEnCurso()
{
    static QSet<QPair<const QObject*, QByteArray>> enCurso;
    return enCurso;
}
} // namespace

// ---- the record of keys -------------------------------------------------------------------

quint16 CodigoTeclaVirtual(int Key, Qt::KeyboardModifiers Shift)
{
    if (Shift & Qt::KeypadModifier) {
        if (Key >= Qt::Key_0 && Key <= Qt::Key_9)
            return quint16(96 + Key - Qt::Key_0);
        switch (Key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;
        }
    }
    if ((Key >= Qt::Key_A && Key <= Qt::Key_Z) || (Key >= Qt::Key_0 && Key <= Qt::Key_9))
        return quint16(Key);
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24)
        return quint16(112 + Key - Qt::Key_F1);
    static const QHash<int, quint16> kCodigos = {
        {Qt::Key_Backspace, 8},     {Qt::Key_Tab, 9},         {Qt::Key_Backtab, 9},
        {Qt::Key_Return, 13},       {Qt::Key_Enter, 13},      {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},      {Qt::Key_Alt, 18},        {Qt::Key_Pause, 19},
        {Qt::Key_CapsLock, 20},     {Qt::Key_Escape, 27},     {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},       {Qt::Key_PageDown, 34},   {Qt::Key_End, 35},
        {Qt::Key_Home, 36},         {Qt::Key_Left, 37},       {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},        {Qt::Key_Down, 40},       {Qt::Key_Print, 44},
        {Qt::Key_Insert, 45},       {Qt::Key_Delete, 46},     {Qt::Key_Help, 47},
        {Qt::Key_Meta, 91},         {Qt::Key_Menu, 93},       {Qt::Key_NumLock, 144},
        {Qt::Key_ScrollLock, 145},  {Qt::Key_Semicolon, 186}, {Qt::Key_Equal, 187},
        {Qt::Key_Plus, 187},        {Qt::Key_Comma, 188},     {Qt::Key_Minus, 189},
        {Qt::Key_Period, 190},      {Qt::Key_Slash, 191},     {Qt::Key_QuoteLeft, 192},
        {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_BracketRight, 221},
        {Qt::Key_Apostrophe, 222}};
    return kCodigos.value(Key, 0);
}

void RegistrarTecla(QString& Buffer, quint16 CodigoVirtual, Qt::KeyboardModifiers Shift)
{
    if (Buffer.size() > kLongitudMaximaRegistro)
        Buffer.clear();
    const bool caracter =
        Modificadores(Shift) == Qt::NoModifier && CodigoVirtual >= 40 && CodigoVirtual <= 122;
    const QChar c = caracter ? QChar(CodigoVirtual) : QLatin1Char('|');
    if (c == QLatin1Char('|') && Buffer.endsWith(QLatin1Char('|')))
        return;
    Buffer += c;
}

QString UltimaPalabraRegistrada(const QString& Buffer)
{
    const int fin = Buffer.lastIndexOf(QLatin1Char('|'));
    if (fin <= 0)
        return {};
    const int inicio = Buffer.lastIndexOf(QLatin1Char('|'), fin - 1) + 1;
    return Buffer.mid(inicio, fin - inicio);
}

QChar CaracterDecimal(QChar Key, quint16 UltimaTecla, bool DesactivarComa, bool CampoHora)
{
    if (Key != QLatin1Char('.') || UltimaTecla != vkDecimal)
        return Key;
    if (CampoHora)
        return QLatin1Char(':');
    return DesactivarComa ? Key : QLatin1Char(',');
}

// ---- menus --------------------------------------------------------------------------------

bool EjecutarShortCutMenu(TMenuItem* Item, const QKeySequence& Atajo)
{
    if (!Item)
        return false;
    if (!Atajo.isEmpty() && Item->ShortCut() == Atajo && Item->Enabled() && Item->Visible()) {
        TOperacionEnCurso guarda(Item, QByteArrayLiteral("Click"));
        if (guarda.Iniciada())
            Item->Click();
        return true;
    }
    for (int i = 0; i < Item->Count(); ++i)
        if (EjecutarShortCutMenu(Item->Items(i), Atajo))
            return true;
    return false;
}

// ---- re-entrancy --------------------------------------------------------------------------

TOperacionEnCurso::TOperacionEnCurso(const QObject* Objeto, const QByteArray& Operacion)
    : m_objeto(Objeto)
    , m_operacion(Operacion)
{
    auto& enCurso = OperacionesEnCurso();
    const auto clave = qMakePair(m_objeto, m_operacion);
    m_iniciada = !enCurso.contains(clave);
    if (m_iniciada)
        enCurso.insert(clave);
}

TOperacionEnCurso::~TOperacionEnCurso()
{
    if (m_iniciada)
        OperacionesEnCurso().remove(qMakePair(m_objeto, m_operacion));
}

bool TOperacionEnCurso::EnCurso(const QObject* Objeto, const QByteArray& Operacion)
{
    return OperacionesEnCurso().contains(qMakePair(Objeto, Operacion));
}

bool InvocarOperacionUnaVez(QObject* Target, const char* Nombre, QObject* Sender)
{
    if (!Target)
        return false;
    TOperacionEnCurso guarda(Target, QByteArray(Nombre));
    if (!guarda.Iniciada())
        return false;
    return InvocarOperacion(Target, Nombre, Sender);
}

// ---- controls -----------------------------------------------------------------------------

QWidget* ControlActivo(TForm* Form)
{
    if (!Form)
        return nullptr;
    QWidget* foco = Form->ActiveControl();
    if (!foco)
        return nullptr;
    // An inner widget (a grid's viewport or editor, a combo's line edit) stands for the
    // control it belongs to.
    for (QWidget* w = foco; w && w != Form; w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(w))
            return w;
    }
    if (TControlEvents* control = ControlDe(foco))
        return control->Control();
    return foco;
}

bool EsMemo(const QWidget* Control)
{
    return qobject_cast<const QPlainTextEdit*>(Control) || qobject_cast<const QTextEdit*>(Control);
}

// ---- the standard key handlers ------------------------------------------------------------

TTeclasEstandar::TTeclasEstandar(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("TeclasEstandar"));
    EnterComoTabulador = true;
    Rejilla.EsRejilla = [](QWidget* w) { return qobject_cast<TDBGrid*>(w) != nullptr; };
    Rejilla.DataSet = [](QWidget* w) { return static_cast<TDBGrid*>(w)->DataSet(); };
    Rejilla.CampoSeleccionado = [](QWidget* w) {
        return static_cast<TDBGrid*>(w)->SelectedField();
    };
    Rejilla.SoloLectura = [](QWidget* w) { return static_cast<TDBGrid*>(w)->ReadOnly(); };
    Rejilla.ConmutarSeleccionMultiple = [](QWidget* w) {
        auto* grid = static_cast<TDBGrid*>(w);
        grid->SetOptions(grid->Options() ^ dgMultiSelect);
    };
    Rejilla.BotonEdicion = [](QWidget* w) {
        auto* grid = static_cast<TDBGrid*>(w);
        if (!grid->OnEditButtonClick)
            return false;
        grid->OnEditButtonClick(grid);
        return true;
    };
    Rejilla.Redimensionar = [](QWidget* w) { static_cast<TDBGrid*>(w)->resizeColumnsToContents(); };
    Rejilla.ColumnasPorDefecto = [](QWidget* w) {
        auto* grid = static_cast<TDBGrid*>(w);
        grid->Columns.RebuildColumns();
        grid->LayoutChanged();
    };
    Servicios.ConmutarDictadoControl = [](QWidget* Control) {
        if (ConmutadorDictado())
            ConmutadorDictado()(Control);
    };
    Servicios.ClavesForaneas = [] { return fGENEINIC ? fGENEINIC->ClavesForaneas : QStringList(); };
    Servicios.VentanaPrincipal = []() -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("fKMUVMENU"))
                return w;
        return nullptr;
    };
    Servicios.VisualizarCamposUsuarioRegistro = [](TDataSet* ds) {
        if (fGENEINIC && fGENEINIC->VisualizarCamposUsuarioRegistro)
            fGENEINIC->VisualizarCamposUsuarioRegistro(ds);
    };
    Servicios.VisualizarResponsabilidadDocumental = [](TDataSet* ds) {
        auto* tds = qobject_cast<TXOQTableDataSet*>(ds);
        if (tds && fGENEINIC && fGENEINIC->VisualizarResponsabilidadDocumental)
            fGENEINIC->VisualizarResponsabilidadDocumental(tds->Tabla());
    };
    Servicios.EjecutarPrograma = [](const QString& programa, const QStringList& argumentos) {
        return EjecutarPrograma(programa, argumentos);
    };
    // The print-format editor on the field's format, when its window is registered.
    Servicios.EditarFormatoImpreso = [](QWidget* Campo) {
        std::unique_ptr<TForm> editor(
            TRegistroClases::Instance().CrearVentana(QStringLiteral("TfGENEIMPR"), nullptr));
        if (editor)
            InvocarOperacion(editor.get(), "EditarDesde", Campo);
    };
}

void TTeclasEstandar::Instalar(TForm* Form)
{
    if (!Form)
        return;
    Form->KeyPreview = true;
    if (!Form->OnKeyDown)
        Form->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) {
            FormKeyDownStandard(s, k, m);
        };
    if (!Form->OnKeyPress)
        Form->OnKeyPress = [this](QObject* s, QChar& k) { FormKeyPressStandard(s, k); };
}

bool TTeclasEstandar::Editando(QWidget* rejilla) const
{
    TDataSet* ds = Rejilla.DataSet ? Rejilla.DataSet(rejilla) : nullptr;
    return ds && EsEdicion(ds->State());
}

TField* TTeclasEstandar::CampoDe(QWidget* activo) const
{
    if (EsRejilla(activo))
        return Rejilla.CampoSeleccionado ? Rejilla.CampoSeleccionado(activo) : nullptr;
    if (TDataControl* control = ControlDatosDe(activo))
        return control->Field();
    return nullptr;
}

TDataSet* TTeclasEstandar::DataSetActivo(TForm* form, QWidget* activo, bool incluirEdicion) const
{
    if (EsRejilla(activo) && Rejilla.DataSet)
        return Rejilla.DataSet(activo);
    if (incluirEdicion && qobject_cast<TDBEdit*>(activo))
        if (TDataSource* fuente = DataSourceDe(activo))
            return fuente->DataSet();
    return DataSetDeFuente(form->FindComponent(QStringLiteral("DataSource1")));
}

void TTeclasEstandar::FormKeyDownStandard(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift,
                                          const QString&, const QString&)
{
    const quint16 codigo = CodigoTeclaVirtual(Key, Shift);
    RegistrarTecla(BufferFormKeyDown, codigo, Shift);
    UltimaTeclaPulsada = codigo;
    TForm* form = qobject_cast<TForm*>(Sender);
    if (!form)
        form = FormularioDe(Sender);
    if (!form)
        return;
    try {
        Tecla(form, ControlActivo(form), Key, Shift);
    } catch (...) {
        // A key whose action fails simply has no effect.
    }
}

bool TTeclasEstandar::Tecla(TForm* form, QWidget* activo, int& key, Qt::KeyboardModifiers shift)
{
    const Qt::KeyboardModifiers mods = Modificadores(shift);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && mods == Qt::NoModifier && EnterComoTabulador && !EsMemo(activo))
        key = Qt::Key_Tab;
    if (key == Qt::Key_Escape)
        EscapePulsado = true;
    if (mods == Qt::NoModifier)
        return TeclaFuncion(form, activo, key);
    return TeclaControl(form, activo, key, mods);
}

bool TTeclasEstandar::TeclaFuncion(TForm* form, QWidget* activo, int key)
{
    switch (key) {
    case Qt::Key_F2:
        TeclaF2(form, activo);
        return true;
    case Qt::Key_F3: {
        // A record window's "Ir al Panel de Control" takes F3; other forms focus their accept
        // button.
        if (InvocarOperacionUnaVez(form, "IrPanelControl1Click"))
            return true;
        QObject* boton = form->FindComponent(QStringLiteral("pbAceptar"));
        if (!boton)
            boton = form->FindComponent(QStringLiteral("pbGrabar"));
        if (auto* w = qobject_cast<QWidget*>(boton))
            w->setFocus(Qt::OtherFocusReason);
        return true;
    }
    case Qt::Key_F5:
        return InvocarOperacionUnaVez(form, "AgregarClick");
    case Qt::Key_F6:
        return InvocarOperacionUnaVez(form, "Eliminar1Click");
    case Qt::Key_F7:
        if (Servicios.ConmutarDictadoControl && activo)
            Servicios.ConmutarDictadoControl(activo);
        return true;
    case Qt::Key_F8:
        if (ConfiguracionInicio().ModoAdministradorActivado == QLatin1String("SI"))
            AgregarControlNoVisible();
        return true;
    case Qt::Key_F10:
        for (TMainMenu* menu : form->findChildren<TMainMenu*>())
            if (EjecutarShortCutMenu(menu->Items(), QKeySequence(Qt::Key_F10)))
                return true;
        return false;
    case Qt::Key_F11:
        return InvocarOperacionUnaVez(form, "Buscar1Click");
    case Qt::Key_F12:
        return InvocarOperacionUnaVez(form, "FiltrarRegistros1Click");
    case Qt::Key_Escape:
        // A window that answers the key itself (a question before dropping typed data) takes
        // it; the others cancel as their Cancelar does.
        return InvocarOperacionUnaVez(form, "TeclaEscape") || InvocarOperacionUnaVez(form, "pbCancelarClick");
    default:
        return false;
    }
}

bool TTeclasEstandar::TeclaControl(TForm* form, QWidget* activo, int key,
                                   Qt::KeyboardModifiers mods)
{
    const bool rejilla = EsRejilla(activo);
    if (mods == Qt::ShiftModifier && key == Qt::Key_F5 && rejilla && Editando(activo)) {
        TField* campo = CampoDe(activo);
        auto* ds = qobject_cast<TXOQTableDataSet*>(campo ? campo->DataSet() : nullptr);
        if (ModuloDatos && ds)
            ModuloDatos->DuplicarValorCampo(ds, ds->Tabla()->TableName(), campo->FieldName(),
                                            ModuloDatos->PosicionUltima(ds->Tabla()));
        return true;
    }
    if (mods == (Qt::ControlModifier | Qt::AltModifier)) {
        if (key == Qt::Key_C && rejilla && Servicios.CopiarRegistroAlBuffer)
            Servicios.CopiarRegistroAlBuffer(Rejilla.DataSet ? Rejilla.DataSet(activo) : nullptr);
        if (key == Qt::Key_V && rejilla && Editando(activo) && Servicios.PegarRegistroDelBuffer)
            Servicios.PegarRegistroDelBuffer(Rejilla.DataSet(activo), QStringLiteral("SinIndices"));
        return true;
    }
    if (mods != Qt::ControlModifier)
        return false;
    TDataSet* ds = nullptr;
    switch (key) {
    case Qt::Key_F5:
        ConmutarAgregarConDuplicacion(form);
        break;
    case Qt::Key_L:
        if ((rejilla || qobject_cast<QAbstractItemView*>(activo) || EsMemo(activo)) &&
            Servicios.ElegirFuente)
            Servicios.ElegirFuente(activo);
        break;
    case Qt::Key_Z:
        if ((ds = DataSetActivo(form, activo, true)) && Servicios.VisualizarCamposRegistro)
            Servicios.VisualizarCamposRegistro(ds);
        break;
    case Qt::Key_Plus:
        if (UltimaTeclaPulsada == vkAdd)
            CamposUsuario(form);
        break;
    case Qt::Key_R:
        ds = DataSetActivo(form, activo, false);
        if (ds && (rejilla || ds->State() == dsBrowse) &&
            Servicios.VisualizarResponsabilidadDocumental)
            Servicios.VisualizarResponsabilidadDocumental(ds);
        break;
    case Qt::Key_A:
        if ((ds = DataSetActivo(form, activo, true)) &&
            Servicios.VisualizarHistorialRegistroAccesos)
            Servicios.VisualizarHistorialRegistroAccesos(ds);
        break;
    case Qt::Key_G:
        if (rejilla && Rejilla.Redimensionar)
            Rejilla.Redimensionar(activo);
        break;
    case Qt::Key_H:
        if (rejilla && Rejilla.ColumnasPorDefecto)
            Rejilla.ColumnasPorDefecto(activo);
        break;
    case Qt::Key_S:
        if (rejilla && Rejilla.ConmutarSeleccionMultiple)
            Rejilla.ConmutarSeleccionMultiple(activo);
        break;
    case Qt::Key_B:
        if (auto* boton = qobject_cast<QAbstractButton*>(
                form->FindComponent(QStringLiteral("pbBuscar_BusquedaEspecial")))) {
            TOperacionEnCurso guarda(boton, QByteArrayLiteral("Click"));
            if (guarda.Iniciada())
                boton->click();
        }
        break;
    case Qt::Key_I:
        if (activo && Servicios.InicializaCampoControl)
            Servicios.InicializaCampoControl(activo);
        break;
    case Qt::Key_T:
        InsertarTextoAlmacenado(activo);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (rejilla)
            InvocarOperacionUnaVez(form, (activo->objectName() + "EditButtonClick").toUtf8(),
                                   activo);
        break;
    case Qt::Key_M:
        AccesoMensajeriaInterna();
        break;
    case Qt::Key_P:
        if (activo && activo->objectName() == QLatin1String("EditFormatoImpreso") && ModuloDatos &&
            ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                                  QStringLiteral("Configuración de Impresos")) &&
            Servicios.EditarFormatoImpreso)
            Servicios.EditarFormatoImpreso(activo);
        break;
    case Qt::Key_Q:
        if (rejilla || qobject_cast<TDBEdit*>(activo))
            SaltarRegistroRelacionado(form, activo);
        break;
    case Qt::Key_D:
        if (QObject* doc = form->FindComponent(QStringLiteral("DocumentacionElectronica1")))
            InvocarOperacionUnaVez(form, "DocumentacionElectronica1Click", doc);
        break;
    default:
        return false;
    }
    return true;
}

void TTeclasEstandar::ConmutarAgregarConDuplicacion(TForm* form)
{
    auto* agregar = qobject_cast<TMenuItem*>(form->FindComponent(QStringLiteral("Agregar")));
    if (!agregar)
        return;
    agregar->SetChecked(!agregar->Checked());
    agregar->SetCaption(agregar->Checked() ? QStringLiteral("&Agregar con Duplicación")
                                           : QStringLiteral("&Agregar"));
}

bool TTeclasEstandar::CalculadoraCampo(TField* campo)
{
    TDataSet* ds = campo->DataSet();
    double valor = campo->AsFloat();
    try {
        if (!EsEdicion(ds->State()))
            ds->Edit();
    } catch (...) {
        MensajeAviso(QStringLiteral("El registro está siendo bloqueado por otro usuario"));
        return true;
    }
    // Only a value the calculator changed is written back: the field keeps its own otherwise.
    const double antes = valor;
    if (Servicios.Calculadora && Servicios.Calculadora(valor) && valor != antes)
        campo->SetAsFloat(valor);
    return true;
}

void TTeclasEstandar::TeclaF2(TForm* form, QWidget* activo)
{
    if (EsRejilla(activo)) {
        TField* campo = CampoDe(activo);
        const bool soloLectura = Rejilla.SoloLectura && Rejilla.SoloLectura(activo);
        if (EsCampoReal(campo) && !soloLectura)
            CalculadoraCampo(campo);
        else if (Rejilla.BotonEdicion)
            Rejilla.BotonEdicion(activo);
        return;
    }
    if (auto* edit = qobject_cast<TDBEdit*>(activo)) {
        if (EsCampoReal(edit->Field()) && !edit->ReadOnly())
            CalculadoraCampo(edit->Field());
        else
            InvocarOperacionUnaVez(form, "BuscarDatosDBEdit", activo);
        return;
    }
    if (InvocarOperacionUnaVez(form, "BuscarDatosDBEdit", activo))
        return;
    if (qobject_cast<TEdit*>(activo) && Servicios.BusquedaEdit)
        Servicios.BusquedaEdit(activo);
}

void TTeclasEstandar::InsertarTextoAlmacenado(QWidget* activo)
{
    const bool rejilla = EsRejilla(activo);
    auto* dbEdit = qobject_cast<TDBEdit*>(activo);
    auto* dbMemo = qobject_cast<TDBMemo*>(activo);
    auto* linea = qobject_cast<QLineEdit*>(activo);
    auto* memo = qobject_cast<QPlainTextEdit*>(activo);
    if (!rejilla && !linea && !memo)
        return;
    if (!Servicios.GetTextoFromTEXTO)
        return;
    try {
        TField* campo = rejilla  ? CampoDe(activo)
                        : dbEdit ? dbEdit->Field()
                        : dbMemo ? dbMemo->Field()
                                 : nullptr;
        if ((rejilla || dbEdit || dbMemo) && !campo)
            return;
        const QString actual = campo   ? campo->AsString()
                               : linea ? linea->text()
                                       : memo->toPlainText();
        const QString codigo = rejilla ? UltimaPalabraRegistrada(BufferFormKeyDown) : actual;
        const QString texto = Servicios.GetTextoFromTEXTO(codigo);
        if (texto.isEmpty())
            return;
        QString valor = actual.isEmpty() ? texto : actual + QStringLiteral("\r\n") + texto;
        while (valor.endsWith(QStringLiteral("\r\n")))
            valor.chop(2);
        valor = valor.trimmed();
        if (campo) {
            if (!EsEdicion(campo->DataSet()->State()))
                campo->DataSet()->Edit();
            campo->SetAsString(valor);
        } else if (linea) {
            linea->setText(valor);
        } else {
            memo->setPlainText(valor);
        }
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("¡No ha sido posible asignar el texto! Motivo: ") +
                     QString::fromUtf8(e.what()));
    }
}

namespace
{
const QString kSinAccesoRelacionado =
    QStringLiteral("No hay acceso al registro solicitado desde este contexto");

// The value of a "Name=Value" line whose name matches, ignoring case.
QString ValorLista(const QStringList& lista, const QString& nombre)
{
    for (const QString& linea : lista) {
        const int igual = linea.indexOf(QLatin1Char('='));
        if (igual > 0 && linea.left(igual).compare(nombre, Qt::CaseInsensitive) == 0)
            return linea.mid(igual + 1);
    }
    return {};
}

QString TablaSinEsquema(QString tabla)
{
    tabla = tabla.toUpper();
    if (tabla.startsWith(QLatin1String("DBO.")))
        tabla.remove(0, 4);
    return tabla;
}
} // namespace

QString TTeclasEstandar::DestinoRelacionado(TField* campo) const
{
    TDataSet* ds = campo->DataSet();
    QString tabla;
    if (auto* tds = qobject_cast<TXOQTableDataSet*>(ds))
        tabla = TablaSinEsquema(tds->Tabla()->TableName());
    else if (auto* query = qobject_cast<TADOQuery*>(ds); query && ModuloDatos)
        tabla = ModuloDatos->GetMainSQLTable(query->SQL().Text()).toUpper();
    const QStringList mapa = Servicios.ClavesForaneas ? Servicios.ClavesForaneas() : QStringList();
    QString valor;
    if (!tabla.isEmpty())
        valor = ValorLista(mapa, tabla + QLatin1Char('.') + campo->FieldName());
    if (valor.isEmpty())
        valor = ValorLista(mapa, QStringLiteral("*.") + campo->FieldName());
    return valor;
}

TForm* TTeclasEstandar::FormularioDeClase(const QString& clase) const
{
    for (QWidget* w : FormulariosAplicacion())
        if (QString::fromLatin1(w->metaObject()->className()) == clase)
            return static_cast<TForm*>(w);
    return Servicios.CrearFormulario ? Servicios.CrearFormulario(clase) : nullptr;
}

void TTeclasEstandar::SaltarRegistroRelacionado(TForm* form, QWidget* activo)
{
    TField* campo = CampoDe(activo);
    if (!campo)
        return;
    const QString valor = DestinoRelacionado(campo);
    TForm* destino = nullptr;
    if (!valor.isEmpty() && valor != QLatin1String("NIL"))
        destino = FormularioDeClase(valor.section(QLatin1Char(':'), 0, 0));
    if (!destino) {
        MensajeAviso(kSinAccesoRelacionado);
        return;
    }
    if (!ModuloDatos ||
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, destino->Caption()))
        return;
    destino->show();
    auto* tabla = qobject_cast<TXOQTable*>(destino->FindComponent(QStringLiteral("Table1")));
    const QString segundo = valor.section(QLatin1Char(':'), 1);
    TField* campoSegundo = segundo.isEmpty() ? nullptr : campo->DataSet()->FindField(segundo);
    if (!tabla || (!segundo.isEmpty() && !campoSegundo)) {
        destino->Close();
        return;
    }
    const QVariantList clave = campoSegundo
                                   ? QVariantList{campoSegundo->AsString(), campo->AsString()}
                                   : QVariantList{campo->AsString()};
    if (!tabla->FindKey(clave)) {
        MensajeAviso(QStringLiteral("El registro solicitado no existe"));
        destino->Close();
        return;
    }
    if (form->FormStyle() != fsMDIChild)
        form->Close();
}

namespace
{
void AgregarALista(QStringList& lista, const QString& entrada)
{
    if (lista.contains(entrada, Qt::CaseInsensitive))
        return;
    lista << entrada;
    lista.sort(Qt::CaseInsensitive);
}

// The name the field components of a dataset were named after (the keyed table's name).
QString NombreDataSetCampos(TDataSet* ds)
{
    auto* tds = qobject_cast<TXOQTableDataSet*>(ds);
    return tds ? tds->Tabla()->objectName() : ds->objectName();
}
} // namespace

void TTeclasEstandar::AgregarControlNoVisible()
{
    QWidget* principal = Servicios.VentanaPrincipal ? Servicios.VentanaPrincipal() : nullptr;
    if (!principal || !fGENEINIC)
        return;
    // In administrator mode the main window's caption begins with "form.control" of the
    // control under the mouse.
    const QString entrada = principal->windowTitle().section(QLatin1Char(' '), 0, 0);
    const QString nombreForm = entrada.section(QLatin1Char('.'), 0, 0);
    const QString nombreControl = entrada.section(QLatin1Char('.'), 1);
    TForm* form = nullptr;
    for (QWidget* w : FormulariosAplicacion())
        if (w->objectName().compare(nombreForm, Qt::CaseInsensitive) == 0)
            form = static_cast<TForm*>(w);
    auto* control = qobject_cast<QWidget*>(form ? form->FindComponent(nombreControl) : nullptr);
    if (!control)
        return;
    QStringList& lista = fGENEINIC->ListaControlesNoVisibles;
    const QString entradaControl = form->objectName() + QLatin1Char('.') + control->objectName();
    if (!EsRejilla(control)) {
        AgregarALista(lista, entradaControl);
        return;
    }
    QString respuesta;
    MensajeConfirmacion(
        QStringLiteral("¿Desea agregar la rejilla completa a la lista de controles?"),
        QStringLiteral("NO"), respuesta);
    if (respuesta == QLatin1String("SI")) {
        AgregarALista(lista, entradaControl);
        return;
    }
    TField* campo = Rejilla.CampoSeleccionado ? Rejilla.CampoSeleccionado(control) : nullptr;
    if (!campo) {
        MensajeAviso(QStringLiteral(
            "¡No ha sido agregada la columna a la lista de controles!. Intente activar los datos "
            "asociados a la rejilla."));
        return;
    }
    AgregarALista(lista, entradaControl + QLatin1Char('.') + NombreDataSetCampos(campo->DataSet()) +
                             campo->FieldName());
}

void TTeclasEstandar::CamposUsuario(QObject* Sender)
{
    TForm* form = qobject_cast<TForm*>(Sender);
    if (!form)
        form = FormularioDe(Sender);
    if (!form || !Servicios.VisualizarCamposUsuarioRegistro)
        return;
    QWidget* activo = ControlActivo(form);
    TDataSet* ds = EsRejilla(activo) && Rejilla.DataSet
                       ? Rejilla.DataSet(activo)
                       : DataSetDeFuente(form->FindComponent(QStringLiteral("DataSource1")));
    if (ds && ds->State() == dsBrowse)
        Servicios.VisualizarCamposUsuarioRegistro(ds);
}

void TTeclasEstandar::AccesoMensajeriaInterna(const QString& Parametros)
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    if (cfg.MensajeriaInternaActivada != QLatin1String("SI") || !Servicios.EjecutarPrograma)
        return;
    // The messaging program always asks for the password itself: none goes on its command
    // line, where any local user could read it.
    QStringList argumentos{CodigoUsuarioActivo, QStringLiteral("Indefinida")};
    if (!Parametros.isEmpty())
        argumentos << Parametros;
    Servicios.EjecutarPrograma(cfg.CarpetaPrograma + QStringLiteral("QUIBOWIN.EXE"), argumentos);
}

void TTeclasEstandar::FormKeyPressStandard(QObject* Sender, QChar& Key, const QString&,
                                           const QString&)
{
    TForm* form = qobject_cast<TForm*>(Sender);
    if (!form)
        form = FormularioDe(Sender);
    QWidget* activo = form ? ControlActivo(form) : nullptr;
    if (Key == QLatin1Char('\r') && EnterComoTabulador) {
        if (qobject_cast<QAbstractItemView*>(activo))
            Key = QLatin1Char('\t');
        else if (!EsMemo(activo)) {
            Key = QChar();
            MoverFocoSiguiente(form && form->focusWidget() ? form->focusWidget() : activo);
        }
        return;
    }
    if (Key == QLatin1Char('.') && UltimaTeclaPulsada == vkDecimal) {
        TField* campo = CampoDe(activo);
        Key = CaracterDecimal(Key, UltimaTeclaPulsada,
                              DesactivarPuntoPorComaDecimal == QLatin1String("SI"),
                              campo && TModuloDatos::EsCampoHora(campo));
    }
}
