/*
 * Nests view types built with the xmlbind macros: a child element is declared by naming its view
 * type, a repeatable one by naming a list of views or of texts. A type must be declared before the
 * one that names it, so the order runs from the inner elements up to TXMLSignatureType_ds. Since
 * signing works on the record's text, a value written through these views after signing does not
 * update the signature already made.
 */
#pragma once
// Typed views of the XML-signature elements that end TicketBAI invoice and cancellation records.
// The records are signed on their text by the signing service; these views only give typed
// access. Like every element of a record they take the namespace of the element that holds them.

#include "tax/ticketbai-records/XmlBinding.h"

namespace xmldsig
{

// Lists of text items whose empty item reads as a null value and fails.
class TXMLString_List : public xmlbind::TXMLTextList
{
public:
    TXMLString_List() = default;
    // The fixed true is all this class adds to its base, and it selects the failing read of empty
    // items. A list in which an empty item is legitimate has to use TXMLTextList itself.
    TXMLString_List(xmlbind::DocumentPtr doc, xmlNodePtr parent, const char* itemTag)
        : TXMLTextList(std::move(doc), parent, itemTag, true)
    {
    }
};
using TXMLBase64BinaryList = TXMLString_List;

// Algorithm holds the URI that names how SignedInfo is serialised before it is signed, so signer
// and verifier must read the same value here.
TV_XML_NODE_VIEW(TXMLCanonicalizationMethodType_ds)
TV_XML_ATTRIBUTE(Algorithm)
TV_XML_END

TV_XML_NODE_VIEW(TXMLSignatureMethodType_ds)
TV_XML_ATTRIBUTE(Algorithm)
TV_XML_NULLABLE_INTEGER(HMACOutputLength)
TV_XML_END

TV_XML_TEXT_LIST_VIEW(TXMLTransformType_ds, "XPath", false)
TV_XML_ATTRIBUTE(Algorithm)
TV_XML_END

TV_XML_LIST_VIEW(TXMLTransformsType_ds, TXMLTransformType_ds, "Transform")
TV_XML_END

TV_XML_NODE_VIEW(TXMLDigestMethodType_ds)
TV_XML_ATTRIBUTE(Algorithm)
TV_XML_END

TV_XML_NODE_VIEW(TXMLReferenceType_ds)
TV_XML_ATTRIBUTE(Id)
TV_XML_ATTRIBUTE(URI)
TV_XML_ATTRIBUTE(Type)
TV_XML_CHILD(Transforms, TXMLTransformsType_ds)
TV_XML_CHILD(DigestMethod, TXMLDigestMethodType_ds)
TV_XML_TEXT(DigestValue)
TV_XML_END
using TXMLReferenceType_dsList = xmlbind::TXMLList<TXMLReferenceType_ds>;

// In XML Signature the signature value is computed over this element, and the signed content
// enters it through the DigestValue of its Reference items. Changing anything here, even an
// Algorithm attribute, makes an existing SignatureValue fail verification.
TV_XML_NODE_VIEW(TXMLSignedInfoType_ds)
TV_XML_ATTRIBUTE(Id)
TV_XML_CHILD(CanonicalizationMethod, TXMLCanonicalizationMethodType_ds)
TV_XML_CHILD(SignatureMethod, TXMLSignatureMethodType_ds)
TV_XML_MEMBER_LIST(Reference, TXMLReferenceType_dsList)
TV_XML_END

// The signature value is the element's own text (Text / SetText).
TV_XML_NODE_VIEW(TXMLSignatureValueType_ds)
TV_XML_ATTRIBUTE(Id)
TV_XML_END

TV_XML_NODE_VIEW(TXMLDSAKeyValueType_ds)
TV_XML_TEXT(P)
TV_XML_TEXT(Q)
TV_XML_TEXT(G)
TV_XML_TEXT(Y)
TV_XML_TEXT(J)
TV_XML_TEXT(Seed)
TV_XML_TEXT(PgenCounter)
TV_XML_END

TV_XML_NODE_VIEW(TXMLRSAKeyValueType_ds)
TV_XML_TEXT(Modulus)
TV_XML_TEXT(Exponent)
TV_XML_END

TV_XML_NODE_VIEW(TXMLKeyValueType_ds)
TV_XML_CHILD(DSAKeyValue, TXMLDSAKeyValueType_ds)
TV_XML_CHILD(RSAKeyValue, TXMLRSAKeyValueType_ds)
TV_XML_END
using TXMLKeyValueType_dsList = xmlbind::TXMLList<TXMLKeyValueType_ds>;

TV_XML_NODE_VIEW(TXMLRetrievalMethodType_ds)
TV_XML_ATTRIBUTE(URI)
TV_XML_ATTRIBUTE(Type)
TV_XML_CHILD(Transforms, TXMLTransformsType_ds)
TV_XML_END
using TXMLRetrievalMethodType_dsList = xmlbind::TXMLList<TXMLRetrievalMethodType_ds>;

// A serial number is unique only within its issuer, so the two fields identify a certificate just
// as a pair.
TV_XML_NODE_VIEW(TXMLX509IssuerSerialType_ds)
TV_XML_TEXT(X509IssuerName)
TV_XML_NULLABLE_INTEGER(X509SerialNumber)
TV_XML_END
using TXMLX509IssuerSerialType_dsList = xmlbind::TXMLList<TXMLX509IssuerSerialType_ds>;

// TXMLBase64BinaryList is another name for TXMLString_List, so the compiler does not tell the
// base64 text of X509SKI, X509Certificate and X509CRL from the plain names of X509SubjectName.
TV_XML_NODE_VIEW(TXMLX509DataType_ds)
TV_XML_MEMBER_LIST(X509IssuerSerial, TXMLX509IssuerSerialType_dsList)
TV_XML_MEMBER_LIST(X509SKI, TXMLBase64BinaryList)
TV_XML_MEMBER_LIST(X509SubjectName, TXMLString_List)
TV_XML_MEMBER_LIST(X509Certificate, TXMLBase64BinaryList)
TV_XML_MEMBER_LIST(X509CRL, TXMLBase64BinaryList)
TV_XML_END
using TXMLX509DataType_dsList = xmlbind::TXMLList<TXMLX509DataType_ds>;

TV_XML_NODE_VIEW(TXMLPGPDataType_ds)
TV_XML_TEXT(PGPKeyID)
TV_XML_TEXT(PGPKeyPacket)
TV_XML_END
using TXMLPGPDataType_dsList = xmlbind::TXMLList<TXMLPGPDataType_ds>;

TV_XML_TEXT_LIST_VIEW(TXMLSPKIDataType_ds, "SPKISexp", false)
TV_XML_END
using TXMLSPKIDataType_dsList = xmlbind::TXMLList<TXMLSPKIDataType_ds>;

// XML Signature lets these key hints repeat and mix freely, hence a list for everything but Id.
TV_XML_NODE_VIEW(TXMLKeyInfoType_ds)
TV_XML_ATTRIBUTE(Id)
TV_XML_MEMBER_LIST(KeyName, TXMLString_List)
TV_XML_MEMBER_LIST(KeyValue, TXMLKeyValueType_dsList)
TV_XML_MEMBER_LIST(RetrievalMethod, TXMLRetrievalMethodType_dsList)
TV_XML_MEMBER_LIST(X509Data, TXMLX509DataType_dsList)
TV_XML_MEMBER_LIST(PGPData, TXMLPGPDataType_dsList)
TV_XML_MEMBER_LIST(SPKIData, TXMLSPKIDataType_dsList)
TV_XML_MEMBER_LIST(MgmtData, TXMLString_List)
TV_XML_END

TV_XML_NODE_VIEW(TXMLObjectType_ds)
TV_XML_ATTRIBUTE(Id)
TV_XML_ATTRIBUTE(MimeType)
TV_XML_ATTRIBUTE(Encoding)
TV_XML_END
using TXMLObjectType_dsList = xmlbind::TXMLList<TXMLObjectType_ds>;

TV_XML_NODE_VIEW(TXMLSignatureType_ds)
TV_XML_ATTRIBUTE(Id)
TV_XML_CHILD(SignedInfo, TXMLSignedInfoType_ds)
TV_XML_CHILD(SignatureValue, TXMLSignatureValueType_ds)
TV_XML_CHILD(KeyInfo, TXMLKeyInfoType_ds)
TV_XML_MEMBER_LIST(Object, TXMLObjectType_dsList)
TV_XML_END

} // namespace xmldsig
