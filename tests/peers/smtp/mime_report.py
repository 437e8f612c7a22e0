"""Reads a received message as a strict mail reader would, for the mail tests.

    python3 mime_report.py MESSAGE.eml

Prints one line "defect <kind>" for every defect the parser finds anywhere in the message, then one line
"attachment <content type> <file name>" for each attachment in order.
"""
import email
import email.policy
import sys

with open(sys.argv[1], 'rb') as raw:
    message = email.message_from_binary_file(raw, policy=email.policy.default)
parts = list(message.walk())
for part in parts:
    for defect in part.defects:
        print('defect', type(defect).__name__)
for part in parts:
    if part.get_content_disposition() == 'attachment':
        print('attachment', part.get_content_type(), part.get_filename())
